#pragma once
// The twelve notifications of a banner and an interstitial, wired to the handlers of the same
// names on the component that owns the placement (the ad manager and the single-placement
// script answer them alike). The placement is owned by that component and drops its listeners
// with it, so the listeners may hold the component.

#include <string>

#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"

namespace game {

template <class Handlers>
void WireBannerHandlers(adsdk::BannerView& banner, Handlers& handlers) {
    banner.OnAdLoaded().Subscribe([&handlers] { handlers.HandleAdLoaded(); });
    banner.OnAdFailedToLoad().Subscribe(
        [&handlers](const std::string& message) { handlers.HandleAdFailedToLoad(message); });
    banner.OnAdOpening().Subscribe([&handlers] { handlers.HandleAdOpened(); });
    banner.OnAdClosed().Subscribe([&handlers] { handlers.HandleAdClosing(); });
    banner.OnAdClosed().Subscribe([&handlers] { handlers.HandleAdClosed(); });
    banner.OnAdLeavingApplication().Subscribe([&handlers] { handlers.HandleAdLeftApplication(); });
}

template <class Handlers>
void WireInterstitialHandlers(adsdk::InterstitialAd& interstitial, Handlers& handlers) {
    interstitial.OnAdLoaded().Subscribe([&handlers] { handlers.HandleInterstitialLoaded(); });
    interstitial.OnAdFailedToLoad().Subscribe([&handlers](const std::string& message) {
        handlers.HandleInterstitialFailedToLoad(message);
    });
    interstitial.OnAdOpening().Subscribe([&handlers] { handlers.HandleInterstitialOpened(); });
    interstitial.OnAdClosed().Subscribe([&handlers] { handlers.HandleInterstitialClosing(); });
    interstitial.OnAdClosed().Subscribe([&handlers] { handlers.HandleInterstitialClosed(); });
    interstitial.OnAdLeavingApplication().Subscribe(
        [&handlers] { handlers.HandleInterstitialLeftApplication(); });
}

}  // namespace game
