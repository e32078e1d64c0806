#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace adsdk {

class AdPlacement;

/// The listeners of one notification of a placement. Subscribe on the main thread; the network
/// raises the notification on the main thread, from AdNetwork::DeliverDue, never from its worker.
template <typename... Args>
class AdEvent {
  public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; listeners run in the order they were added. The placement owns it until
    /// the placement is destroyed, so whatever it captures must outlive the placement or be held
    /// weakly.
    void Subscribe(Listener listener) {
        auto next = std::make_shared<std::vector<Listener>>(*listeners);
        next->push_back(std::move(listener));
        listeners = std::move(next);
    }

  private:
    friend class AdPlacement;

    // Runs a snapshot of the list, so a listener may subscribe more without disturbing this run;
    // a placement destroyed by one of its own listeners stops the rest.
    void Raise(const bool& placementDestroyed, Args... args) const {
        const auto snapshot = listeners;
        for (const Listener& listener : *snapshot) {
            if (placementDestroyed) return;
            listener(args...);
        }
    }

    void Clear() { listeners = std::make_shared<const std::vector<Listener>>(); }

    std::shared_ptr<const std::vector<Listener>> listeners =
        std::make_shared<const std::vector<Listener>>();
};

}  // namespace adsdk
