#pragma once
// Safe references to scene objects and components: they read empty once the target has been
// destroyed (at the end of the frame of its Destroy), never dangling.

#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const std::shared_ptr<T>& target) : target_(target), raw_(target.get()) {}
    /// From the target's own weak count (weak_from_this): one count taken, where a shared
    /// pointer made on the way takes and drops a count of its own besides.
    Ref(std::weak_ptr<const void> target, T* raw) : target_(std::move(target)), raw_(raw) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : target_(other.Weak()), raw_(other.Get()) {}

    /// The target, or null once it is gone. Valid until the end of the current frame step.
    // A look at the count, not a lock: a lock takes and drops a count (two atomic writes) for a
    // pointer that is handed out unguarded anyway, and a frame asks hundreds of these.
    T* Get() const { return target_.expired() ? nullptr : raw_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return !target_.expired(); }
    bool IsEmpty() const { return target_.expired(); }
    void Reset() {
        target_.reset();
        raw_ = nullptr;
    }
    const std::weak_ptr<const void>& Weak() const { return target_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

  private:
    // Of whatever owns the target (it is only asked whether the target lives), so that any
    // weak count of the owner serves every Ref type pointing into it.
    std::weak_ptr<const void> target_;
    T* raw_ = nullptr;
};

}  // namespace engine
