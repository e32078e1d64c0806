/*
 * Wraps one AdPlacement, created in the constructor, and forwards every call to it, so the wrapper
 * keeps no loaded or showing state of its own. The events and the ad unit id are handed out as
 * references into that placement, so a caller must not keep them beyond its life.
 */
#include "adsdk/InterstitialAd.h"

#include <utility>

#include "adsdk/AdPlacement.h"

namespace adsdk {

InterstitialAd::InterstitialAd(std::string adUnitId, std::shared_ptr<AdNetwork> network)
    : placement(AdPlacement::Create(std::move(network), AdFormat::Interstitial, std::move(adUnitId),
                                    AdSize::SmartBanner(), AdPosition::Top)) {}

InterstitialAd::~InterstitialAd() {
    // Dropping the shared pointer ends the placement only if no one else holds it, so it is ended
    // explicitly. After an earlier Destroy this is a second call.
    placement->Destroy();
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    placement->Load(request);
}

ShowOutcome InterstitialAd::Show() {
    return placement->Show();
}

bool InterstitialAd::Close() {
    return placement->Close();
}

bool InterstitialAd::Click() {
    return placement->Click();
}

void InterstitialAd::Destroy() {
    placement->Destroy();
}

bool InterstitialAd::IsLoaded() const {
    return placement->loaded;
}

bool InterstitialAd::IsShowing() const {
    return placement->IsOnScreen();
}

const std::string& InterstitialAd::AdUnitId() const {
    return placement->adUnitId;
}

AdEvent<>& InterstitialAd::OnAdLoaded() {
    return placement->onAdLoaded;
}

AdEvent<const std::string&>& InterstitialAd::OnAdFailedToLoad() {
    return placement->onAdFailedToLoad;
}

AdEvent<>& InterstitialAd::OnAdOpening() {
    return placement->onAdOpening;
}

AdEvent<>& InterstitialAd::OnAdClosed() {
    return placement->onAdClosed;
}

AdEvent<>& InterstitialAd::OnAdLeavingApplication() {
    return placement->onAdLeavingApplication;
}

}  // namespace adsdk
