/*
 * Requests a banner and an interstitial when the component is created, then asks the interstitial
 * on each update whether it has loaded and shows it if so. Both requests run in the same order:
 * build the ad object, wire its events to this component, start the load. The handlers only write
 * log lines, so showing an ad does not depend on them. OnCreate has to run before the first
 * Update, because the interstitial pointer is used there without a null test.
 */
#include "game/ads/TavroGoogleAdmobScript.h"

#include "engine/Log.h"
#include "game/ads/AdHandlerWiring.h"
#include "game/ads/AdLogLines.h"

namespace game {

void TavroGoogleAdmobScript::OnCreate() {
    checkIntLoaded = true;
    RequestBanner();
    RequestInterstitial();
    bannerView->Show();
}

void TavroGoogleAdmobScript::RequestBanner() {
    // Assigning the new view destroys the one held before, so the component owns at most one
    // banner.
    bannerView = std::make_unique<adsdk::BannerView>(Banner_Id, adsdk::AdSize::Banner(),
                                                     adsdk::AdPosition::Bottom);
    // Wired before the load starts, so that no outcome can be reported while the handlers are
    // still missing.
    WireBannerHandlers(*bannerView, *this);
    bannerView->LoadAd(createAdRequest());
}

void TavroGoogleAdmobScript::RequestInterstitial() {
    interstitial = std::make_unique<adsdk::InterstitialAd>(Interstitial_Id);
    WireInterstitialHandlers(*interstitial, *this);
    interstitial->LoadAd(createAdRequest());
}

adsdk::AdRequest TavroGoogleAdmobScript::createAdRequest() {
    return adsdk::AdRequest::Builder().AddTestDevice("SIMULATOR").AddTestDevice("").Build();
}

void TavroGoogleAdmobScript::Update() {
    if (checkIntLoaded) ShowInterstitial();
}

void TavroGoogleAdmobScript::ShowInterstitial() {
    // Polled rather than driven by HandleInterstitialLoaded, so a load that finishes between two
    // frames is picked up by the next update.
    if (interstitial->IsLoaded()) {
        interstitial->Show();
    } else {
        // Written on every frame the ad is not ready, so it goes to the debug level.
        GetLog().Debug("Interstitial is not ready yet.");
    }
}

void TavroGoogleAdmobScript::HandleAdLoaded() {
    GetLog().Info(adlog::AD_LOADED);
}

void TavroGoogleAdmobScript::HandleAdFailedToLoad(const std::string& message) {
    // The SDK's reason follows the fixed prefix; a failure is only logged and starts no new
    // request.
    GetLog().Info(adlog::AD_FAILED_TO_LOAD + message);
}

void TavroGoogleAdmobScript::HandleAdOpened() {
    GetLog().Info(adlog::AD_OPENED);
}

void TavroGoogleAdmobScript::HandleAdClosing() {
    GetLog().Info(adlog::AD_CLOSING);
}

void TavroGoogleAdmobScript::HandleAdClosed() {
    GetLog().Info(adlog::AD_CLOSED);
}

void TavroGoogleAdmobScript::HandleAdLeftApplication() {
    GetLog().Info(adlog::AD_LEFT_APPLICATION);
}

void TavroGoogleAdmobScript::HandleInterstitialLoaded() {
    GetLog().Info(adlog::INTERSTITIAL_LOADED);
}

void TavroGoogleAdmobScript::HandleInterstitialFailedToLoad(const std::string& message) {
    GetLog().Info(adlog::INTERSTITIAL_FAILED_TO_LOAD + message);
}

void TavroGoogleAdmobScript::HandleInterstitialOpened() {
    GetLog().Info(adlog::INTERSTITIAL_OPENED);
}

void TavroGoogleAdmobScript::HandleInterstitialClosing() {
    GetLog().Info(adlog::INTERSTITIAL_CLOSING);
}

void TavroGoogleAdmobScript::HandleInterstitialClosed() {
    GetLog().Info(adlog::INTERSTITIAL_CLOSED);
}

void TavroGoogleAdmobScript::HandleInterstitialLeftApplication() {
    GetLog().Info(adlog::INTERSTITIAL_LEFT_APPLICATION);
}

}  // namespace game
