/*
 * Keeps one advertising component alive across scene loads and runs its banner and interstitial.
 * Creation derives the device id, builds and loads both placements, then registers a screen
 * overlay through which the UI system learns the banner's rectangle and passes taps to it.
 * Placement notifications come back through the Handle methods, which mostly log; opening an
 * interstitial also stops world time, and closing one informs the AdCompleted listeners. An
 * interstitial is reloaded by replacing the whole placement.
 */
#include "game/ads/AdsIntegration.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdHandlerWiring.h"
#include "game/ads/AdLogLines.h"
#include "game/ads/Md5Sum.h"
#include "game/ads/TestIdentity.h"

namespace game {

void AdsIntegration::OnCreate() {
    engine::World& world = GetWorld();
    // A second instance destroys its own object and returns before it creates placements or an
    // overlay, so the first one stays in charge.
    if (AdsIntegration* existing = Instance.Get(); existing != nullptr && existing != this) {
        world.Destroy(&Object());
        return;
    }
    world.DontDestroyOnLoad(&Object());
    Instance = RefAs<AdsIntegration>();
    // The id has to be set before the placements are created, because createAdRequest reads it for
    // their first requests.
    GetDeviceID();
    CreateBanner();
    CreateInterstitial();
    KeepBannerBandFree();
}

void AdsIntegration::OnDestroy() {
    // Zero means no overlay was registered; UiSystem hands out ids from 1. GetSubsystem is used
    // below rather than Of, so teardown does not add a UI system just to remove something from it.
    if (bannerOverlay == 0) return;
    if (auto* ui = GetWorld().GetSubsystem<engine::UiSystem>()) ui->RemoveOverlay(bannerOverlay);
    bannerOverlay = 0;
}

// The banner lies over the game: the screens are laid out clear of its band from the moment it is
// told to show (so nothing moves when the ad arrives), and a tap on the strip is the ad's, never a
// control's or a gun's beneath it.
void AdsIntegration::KeepBannerBandFree() {
    // The callbacks hold a Ref instead of this and check it on each call: UiSystem routes taps
    // over a copy of its overlays, so a callback can still run after RemoveOverlay.
    const engine::Ref<AdsIntegration> self = RefAs<AdsIntegration>();
    engine::ScreenOverlay overlay;
    overlay.area = [self](glm::vec2 screen) {
        const AdsIntegration* manager = self.Get();
        if (manager == nullptr || !manager->bannerView || !manager->bannerView->IsShown())
            return engine::UiRect{};
        const adsdk::BannerView& banner = *manager->bannerView;
        const int w = static_cast<int>(screen.x);
        const int h = static_cast<int>(screen.y);
        const adsdk::ScreenArea area = adsdk::BannerArea(banner.Size(), banner.Position(), w, h);
        // BannerArea's y is turned from top-down to the bottom-left origin of UiRect. On a screen
        // 1920 high, an area at y 1820 with height 100 gets a lower edge of 1920 - 1820 - 100 = 0,
        // which SafeArea recognises as touching the bottom.
        return engine::UiRect{
            {static_cast<float>(area.x), static_cast<float>(h - area.y - area.height)},
            {static_cast<float>(area.width), static_cast<float>(area.height)}};
    };
    // Asks IsOnScreen where the area asks IsShown, so a band reserved ahead of the ad does not yet
    // claim taps.
    overlay.takesTaps = [self] {
        const AdsIntegration* manager = self.Get();
        return manager != nullptr && manager->bannerView && manager->bannerView->IsOnScreen();
    };
    overlay.tapped = [self] {
        if (AdsIntegration* manager = self.Get(); manager != nullptr && manager->bannerView)
            manager->bannerView->Click();
    };
    bannerOverlay = engine::UiSystem::Of(GetWorld()).AddOverlay(std::move(overlay));
}

std::string AdsIntegration::GetAndroidAdMobID() {
    return DeriveTestIdentity();
}

std::string AdsIntegration::Md5Sum(const std::string& strToEncrypt) {
    // The namespace qualifier is needed: a plain Md5Sum would find this member and recurse without
    // end.
    return game::Md5Sum(strToEncrypt);
}

void AdsIntegration::GetDeviceID() {
    deviceID = GetAndroidAdMobID();
    GetLog().Info(DeviceIdLine(deviceID));
}

adsdk::AdRequest AdsIntegration::createAdRequest() {
    adsdk::AdRequest request = adsdk::AdRequest::Builder()
                                   .AddTestDevice("SIMULATOR")
                                   .AddTestDevice(testMode ? deviceID : std::string())
                                   .Build();
    // Records the list as the built request holds it, so it reflects the latest request of either
    // placement.
    lastTestDevices = request.TestDevices();
    return request;
}

void AdsIntegration::CreateBanner() {
    bannerView = std::make_unique<adsdk::BannerView>(Banner_Id, adsdk::AdSize::SmartBanner(),
                                                     adsdk::AdPosition::Bottom);
    // Handlers are attached before loading, so a notification raised during LoadAd itself still
    // reaches them.
    WireBannerHandlers(*bannerView, *this);
    bannerView->LoadAd(createAdRequest());
}

void AdsIntegration::CreateInterstitial() {
    // The placement this replaces is released with its listeners: one that failed or was shown
    // has nothing more to say.
    interstitial = std::make_unique<adsdk::InterstitialAd>(Interstitial_Id);
    // Counts each placement built, replacements included, not ads loaded or shown.
    ++interstitialsCreated;
    WireInterstitialHandlers(*interstitial, *this);
    interstitial->LoadAd(createAdRequest());
}

void AdsIntegration::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void AdsIntegration::HideBanner() {
    if (bannerView) bannerView->Hide();
}

bool AdsIntegration::IsInterstitialLoaded() const {
    return interstitial && interstitial->IsLoaded();
}

void AdsIntegration::LoadInterstitial() {
    // A loaded interstitial is kept; in any other state the placement is replaced and a new
    // request starts.
    if (!IsInterstitialLoaded()) CreateInterstitial();
}

void AdsIntegration::ShowInterstitial() {
    if (!interstitial) return;
    const adsdk::ShowOutcome outcome = interstitial->Show();
    // A refused show is only logged: nothing is retried here and AdCompleted is not raised.
    if (!outcome) GetLog().Info(outcome.message);
}

AdsIntegration::ListenerId AdsIntegration::AddAdCompleted(AdCompletionEventHandler listener) {
    return AdCompleted.Add(std::move(listener));
}

bool AdsIntegration::RemoveAdCompleted(ListenerId id) {
    return AdCompleted.Remove(id);
}

void AdsIntegration::OnAdCompleted() {
    const auto listeners = AdCompleted.Current();
    const AdEventArgs empty;
    for (const auto& entry : *listeners) {
        // Listeners run synchronously in list order, and entries holding no callable are skipped.
        if (entry.listener) entry.listener(*this, empty);
    }
}

void AdsIntegration::HandleAdLoaded() {
    GetLog().Info(adlog::AD_LOADED);
}

void AdsIntegration::HandleAdFailedToLoad(const std::string& message) {
    GetLog().Info(adlog::AD_FAILED_TO_LOAD + message);
}

void AdsIntegration::HandleAdOpened() {
    GetLog().Info(adlog::AD_OPENED);
}

void AdsIntegration::HandleAdClosing() {
    GetLog().Info(adlog::AD_CLOSING);
}

void AdsIntegration::HandleAdClosed() {
    GetLog().Info(adlog::AD_CLOSED);
}

void AdsIntegration::HandleAdLeftApplication() {
    GetLog().Info(adlog::AD_LEFT_APPLICATION);
}

void AdsIntegration::HandleInterstitialLoaded() {
    GetLog().Info(adlog::INTERSTITIAL_LOADED);
}

void AdsIntegration::HandleInterstitialFailedToLoad(const std::string& message) {
    GetLog().Info(adlog::INTERSTITIAL_FAILED_TO_LOAD + message);
}

void AdsIntegration::HandleInterstitialOpened() {
    GetLog().Info(adlog::INTERSTITIAL_OPENED);
    // Stops scaled world time while the ad is open. The closing handlers here leave the scale
    // alone, so resuming is up to other code.
    GetWorld().SetTimeScale(0.0);
}

void AdsIntegration::HandleInterstitialClosing() {
    GetLog().Info(adlog::INTERSTITIAL_CLOSING);
}

// Runs on the same OnAdClosed notification as HandleInterstitialClosing, which is subscribed
// first. The listeners are told here only, so one close informs them once.
void AdsIntegration::HandleInterstitialClosed() {
    GetLog().Info(adlog::INTERSTITIAL_CLOSED);
    OnAdCompleted();
}

void AdsIntegration::HandleInterstitialLeftApplication() {
    GetLog().Info(adlog::INTERSTITIAL_LEFT_APPLICATION);
}

}  // namespace game
