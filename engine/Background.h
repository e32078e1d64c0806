#pragma once
// Work that the engine and the game hand to other threads, and the switch for platforms that have
// none (a browser page served without cross-origin isolation). Callers take every result at a
// point the game's clock fixes, so a deferred job gives the same result at the same frame.

#include <atomic>
#include <future>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
inline std::atomic<bool>& WorkerThreadsFlag() {
    static std::atomic<bool> available{true};
    return available;
}
}  // namespace detail

/// Set once at start-up, before any work is handed out.
inline void SetWorkerThreadsAvailable(bool available) {
    detail::WorkerThreadsFlag().store(available);
}
inline bool WorkerThreadsAvailable() {
    return detail::WorkerThreadsFlag().load();
}

/// Runs `work` on a worker thread, or, without threads, on the thread that first waits for its
/// result. A deferred job reports std::future_status::deferred rather than ready.
template <class Work>
std::future<std::invoke_result_t<std::decay_t<Work>>> RunInBackground(Work&& work) {
    return std::async(WorkerThreadsAvailable() ? std::launch::async : std::launch::deferred,
                      std::forward<Work>(work));
}

}  // namespace engine
