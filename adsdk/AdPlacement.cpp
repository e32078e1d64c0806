#include "adsdk/AdPlacement.h"

#include <utility>

#include "adsdk/AdNetwork.h"

namespace adsdk {

namespace {

const char* const NOT_LOADED_MESSAGE = "Interstitial not shown: no ad is loaded";
const char* const ALREADY_SHOWING_MESSAGE = "Interstitial not shown: an interstitial is on screen";
const char* const DESTROYED_MESSAGE = "Interstitial not shown: the placement was destroyed";

}  // namespace

std::shared_ptr<AdPlacement> AdPlacement::Create(std::shared_ptr<AdNetwork> network,
                                                 AdFormat format, std::string adUnitId, AdSize size,
                                                 AdPosition position) {
    if (!network) network = AdNetwork::Default();
    auto placement =
        std::make_shared<AdPlacement>(network, format, std::move(adUnitId), size, position);
    network->Register(placement);
    return placement;
}

AdPlacement::AdPlacement(std::shared_ptr<AdNetwork> servingNetwork, AdFormat kind,
                         std::string unitId, AdSize adSize, AdPosition adPosition)
    : network(std::move(servingNetwork)),
      format(kind),
      adUnitId(std::move(unitId)),
      size(adSize),
      position(adPosition) {}

void AdPlacement::Load(const AdRequest& request) {
    if (destroyed) return;
    network->RequestLoad(shared_from_this(), request);
}

ShowOutcome AdPlacement::Show() {
    if (format == AdFormat::Banner) {
        if (destroyed) return {false, "Banner not shown: the placement was destroyed"};
        shown = true;
        return {true, ""};
    }
    if (destroyed) return {false, DESTROYED_MESSAGE};
    if (shown || network->InterstitialOnScreen()) return {false, ALREADY_SHOWING_MESSAGE};
    if (!loaded) return {false, NOT_LOADED_MESSAGE};
    // An interstitial ad is good for one showing; the placement must load again for another.
    loaded = false;
    shown = true;
    network->QueueNotification(shared_from_this(), AdNotification::Opening);
    return {true, ""};
}

void AdPlacement::Hide() {
    if (format == AdFormat::Banner) shown = false;
}

bool AdPlacement::Click() {
    if (!IsOnScreen()) return false;
    if (format == AdFormat::Banner) {
        // A tapped banner opens its landing page over the game, and the page takes the player
        // out to the advertiser.
        if (opened) return false;
        opened = true;
        network->QueueNotification(shared_from_this(), AdNotification::Opening);
    }
    network->QueueNotification(shared_from_this(), AdNotification::LeavingApplication);
    return true;
}

bool AdPlacement::Close() {
    if (destroyed) return false;
    if (format == AdFormat::Banner) {
        if (!opened) return false;
        opened = false;
    } else {
        if (!shown) return false;
        shown = false;
    }
    network->QueueNotification(shared_from_this(), AdNotification::Closed);
    return true;
}

void AdPlacement::Destroy() {
    destroyed = true;
    loaded = false;
    shown = false;
    opened = false;
    // Listeners often capture the game object that owns this placement; letting go of them here
    // breaks that cycle even if the network still has the placement queued.
    onAdLoaded.Clear();
    onAdFailedToLoad.Clear();
    onAdOpening.Clear();
    onAdClosed.Clear();
    onAdLeavingApplication.Clear();
}

bool AdPlacement::IsOnScreen() const {
    if (destroyed || !shown) return false;
    return format == AdFormat::Interstitial || loaded;
}

void AdPlacement::FinishLoad(const ServeResult& result) {
    if (result.filled) {
        loaded = true;
        label = result.label;
        Raise(AdNotification::Loaded, "");
    } else {
        // A failed reload leaves an ad that is already loaded in place.
        Raise(AdNotification::FailedToLoad, result.message);
    }
}

void AdPlacement::Raise(AdNotification notification, const std::string& message) {
    if (destroyed) return;
    // Keeps this placement alive through its listeners even if one of them drops the last view.
    const auto self = shared_from_this();
    switch (notification) {
        case AdNotification::Loaded:
            onAdLoaded.Raise(destroyed);
            break;
        case AdNotification::FailedToLoad:
            onAdFailedToLoad.Raise(destroyed, message);
            break;
        case AdNotification::Opening:
            onAdOpening.Raise(destroyed);
            break;
        case AdNotification::Closed:
            onAdClosed.Raise(destroyed);
            break;
        case AdNotification::LeavingApplication:
            onAdLeavingApplication.Raise(destroyed);
            break;
    }
}

}  // namespace adsdk
