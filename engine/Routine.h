#pragma once
// Timed routines on C++20 coroutines. A component starts one with StartRoutine(); it runs at once
// up to its first co_await and is resumed by the world after the frame steps of a later frame:
//
//   engine::Routine Blink() {
//       co_await engine::WaitSeconds{0.5};   // game time: a time scale of 0 stalls it
//       co_await engine::NextFrame{};        // "wait zero seconds"
//       co_await engine::WaitUntil{[this] { return ready; }};
//   }
//
// Routines stop when their object is deactivated or destroyed. Coroutine parameters are copied into
// the routine, so take strings by value.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Until, Operation };
    Kind kind = Kind::None;
    double seconds = 0.0;
    std::function<bool()> until;
    std::shared_ptr<const AsyncOperation> operation;
    // Filled in by the scheduler when the routine suspends.
    bool armed = false;
    double targetTime = 0.0;
    int64_t frame = 0;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Game code does not throw; a throw escaping a routine is a programming error.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// GCC 12 destroys a non-trivially-destructible temporary of a co_await expression twice (the
// second time a stale copy, so moving out of it does not help). Every awaitable below is therefore
// trivially destructible: it carries plain values, a condition that captures pointers or
// references, or a pointer to a named operation; what must live across the wait is copied into the
// promise by the awaiter. Keep it so when adding awaitables.
namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) noexcept { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const {
        return {RoutineWait{RoutineWait::Kind::NextFrame, 0.0, {}, {}}};
    }
};

/// Resumes once `seconds` of game (scaled) time have passed; 0 or less means the next frame.
struct WaitSeconds {
    double seconds = 0.0;
    detail::WaitAwaiter operator co_await() const {
        if (seconds <= 0.0) return {RoutineWait{RoutineWait::Kind::NextFrame, 0.0, {}, {}}};
        return {RoutineWait{RoutineWait::Kind::Seconds, seconds, {}, {}}};
    }
};

/// Resumes in the first later frame in which the condition holds (checked after the frame steps).
/// The condition must capture pointers or references only (see the note above).
template <class Condition>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<Condition>,
                  "capture pointers or references in a WaitUntil condition, not owning copies");
    Condition condition;
    detail::WaitAwaiter operator co_await() const {
        return {RoutineWait{RoutineWait::Kind::Until, 0.0, std::function<bool()>(condition), {}}};
    }
};
template <class Condition>
WaitUntil(Condition) -> WaitUntil<Condition>;

/// Resumes in the first later frame in which the operation is done; an empty one never ends.
/// Give it a named operation (a local or a member that outlives the co_await expression).
class WaitFor {
  public:
    template <class Operation>
    WaitFor(const std::shared_ptr<Operation>& operation)  // NOLINT: implicit by design
        : source_(&operation), share_(&Share<Operation>) {}
    template <class Operation>
    WaitFor(std::shared_ptr<Operation>&& operation) = delete;

    detail::WaitAwaiter operator co_await() const {
        return {RoutineWait{RoutineWait::Kind::Operation, 0.0, {}, share_(source_)}};
    }

  private:
    template <class Operation>
    static std::shared_ptr<const AsyncOperation> Share(const void* source) {
        return *static_cast<const std::shared_ptr<Operation>*>(source);
    }
    const void* source_;
    std::shared_ptr<const AsyncOperation> (*share_)(const void*);
};

/// Names a started routine so that it can be stopped.
struct RoutineHandle {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
};

}  // namespace engine
