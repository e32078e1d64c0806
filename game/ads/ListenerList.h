#pragma once
// A list of listeners that any thread may add to or remove from while another raises it.
//
// The list is an immutable snapshot behind one atomic word. A change copies the snapshot, edits
// the copy and publishes it with one compare-and-swap, retried until no other change came in
// between, so no change is ever lost and a raise walks a snapshot nothing edits under it. It takes
// no lock.
//
// Reclamation uses split reference counts: the atomic word packs the snapshot's address with a
// count of the holders that took it from there; each snapshot keeps a second count for holders
// that let go after it was replaced. The one who brings the sum to zero frees it, so a snapshot
// is never freed while anyone still reads it. The address takes the low 48 bits, which is all a
// user-space pointer uses on the 64-bit targets we build for.

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class Listener>
class ListenerList {
    struct Node;

  public:
    /// Names one added listener, for removing it; 0 names none.
    using Id = std::uint64_t;

    struct Entry {
        Id id = 0;
        Listener listener;
    };

    /// One held snapshot of the list; it stays valid while held. Must not outlive its list.
    class Snapshot {
      public:
        Snapshot(Snapshot&& other) noexcept
            : list_(other.list_), node_(std::exchange(other.node_, nullptr)) {}
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        Snapshot& operator=(Snapshot&&) = delete;
        ~Snapshot() {
            if (node_ != nullptr) list_->Release(node_);
        }
        const std::vector<Entry>& operator*() const { return node_->entries; }
        const std::vector<Entry>* operator->() const { return &node_->entries; }

      private:
        friend class ListenerList;
        Snapshot(const ListenerList* list, Node* node) : list_(list), node_(node) {}
        const ListenerList* list_;
        Node* node_;
    };

    ListenerList() : head_(Pack(new Node, 1)) {}
    ~ListenerList() { delete AddressOf(head_.load(std::memory_order_acquire)); }
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    /// Adds a listener at the end; safe from any thread.
    Id Add(Listener listener) {
        const Id id = nextId_.fetch_add(1, std::memory_order_relaxed);
        Change([&](std::vector<Entry>& entries) {
            entries.push_back(Entry{id, listener});
            return true;
        });
        return id;
    }

    /// Removes the listener added under `id`; false when there is none. Safe from any thread.
    bool Remove(Id id) {
        return Change([id](std::vector<Entry>& entries) {
            const auto before = entries.size();
            std::erase_if(entries, [id](const Entry& entry) { return entry.id == id; });
            return entries.size() != before;
        });
    }

    /// The listeners as they are now, in the order they were added; safe from any thread.
    Snapshot Current() const { return Snapshot(this, Acquire()); }

  private:
    struct Node {
        std::atomic<std::int64_t> released{0};
        std::vector<Entry> entries;
    };

    static constexpr unsigned COUNT_SHIFT = 48;
    static constexpr std::uint64_t ADDRESS_MASK = (std::uint64_t{1} << COUNT_SHIFT) - 1;
    static constexpr std::uint64_t ONE_HOLDER = std::uint64_t{1} << COUNT_SHIFT;
    // 48 bits hold a 64-bit platform's user-space addresses, and all of a 32-bit one's (wasm32).
    static_assert(sizeof(void*) <= 8, "the packed word holds at most 48 address bits");

    static std::uint64_t Pack(Node* node, std::uint64_t holders) {
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
        assert((address & ~ADDRESS_MASK) == 0);
        return address | (holders << COUNT_SHIFT);
    }
    static Node* AddressOf(std::uint64_t word) {
        return reinterpret_cast<Node*>(static_cast<std::uintptr_t>(word & ADDRESS_MASK));
    }
    static std::uint64_t HoldersOf(std::uint64_t word) { return word >> COUNT_SHIFT; }

    // Takes the published snapshot, counting this holder in the atomic word.
    Node* Acquire() const {
        std::uint64_t word = head_.load(std::memory_order_acquire);
        while (!head_.compare_exchange_weak(word, word + ONE_HOLDER, std::memory_order_acq_rel,
                                            std::memory_order_acquire)) {
        }
        return AddressOf(word);
    }

    // Lets go of a snapshot: uncounted from the word while it is still published (so the count
    // stays small however often it is read), else from the snapshot's own count.
    void Release(Node* node) const {
        std::uint64_t word = head_.load(std::memory_order_acquire);
        // A published snapshot cannot be freed, and a replaced one is never published again, so
        // an equal address is this very snapshot.
        while (AddressOf(word) == node && HoldersOf(word) > 1) {
            if (head_.compare_exchange_weak(word, word - ONE_HOLDER, std::memory_order_acq_rel,
                                            std::memory_order_acquire)) {
                return;
            }
        }
        if (node->released.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node;
    }

    // Copies the published list, lets `edit` change the copy and publishes it; false (nothing
    // published) when `edit` changed nothing.
    template <class Edit>
    bool Change(Edit edit) {
        for (;;) {
            Node* current = Acquire();
            auto next = std::make_unique<Node>();
            next->entries = current->entries;
            if (!edit(next->entries)) {
                Release(current);
                return false;
            }
            std::uint64_t word = head_.load(std::memory_order_acquire);
            while (AddressOf(word) == current) {
                if (head_.compare_exchange_weak(word, Pack(next.get(), 1),
                                                std::memory_order_acq_rel,
                                                std::memory_order_acquire)) {
                    next.release();
                    // The word counted the list itself and every holder that took `current`
                    // from it; move the holders to the snapshot's own count (the list's share
                    // ends here), then let go of ours.
                    const auto holders = static_cast<std::int64_t>(HoldersOf(word)) - 1;
                    current->released.fetch_add(holders, std::memory_order_acq_rel);
                    Release(current);
                    return true;
                }
            }
            // Someone else published first: start again from theirs.
            Release(current);
        }
    }

    mutable std::atomic<std::uint64_t> head_;
    std::atomic<Id> nextId_{1};
};

}  // namespace game
