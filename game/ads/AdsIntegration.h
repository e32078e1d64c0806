#pragma once
// The ad manager the game's own code drives: one instance for the whole run holds the banner and
// the current interstitial, logs every notification of the advertising SDK, stops game time while
// an interstitial is open and raises AdCompleted when one closes.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adsdk/AdRequest.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ads/ListenerList.h"

namespace game {

class AdsIntegration;

/// The arguments of an AdCompleted notification; the ad manager always passes the empty value.
struct AdEventArgs {};

/// An AdCompleted listener: the sender (the ad manager) and the event arguments.
using AdCompletionEventHandler =
    std::function<void(AdsIntegration& sender, const AdEventArgs& args)>;

class AdsIntegration : public engine::Component {
  public:
    using ListenerId = ListenerList<AdCompletionEventHandler>::Id;

    /// The registered ad manager; empty until the first one is created.
    static inline engine::Ref<AdsIntegration> Instance;

    std::string Banner_Id;
    std::string Interstitial_Id;
    /// While true, every ad request lists this device's test identity.
    bool testMode = true;

    void ShowBanner();
    void HideBanner();
    bool IsInterstitialLoaded() const;
    /// Replaces the interstitial with a new placement that starts loading, unless one is loaded.
    void LoadInterstitial();
    /// Shows the current interstitial, loaded or not; the SDK refuses one that is not.
    void ShowInterstitial();

    /// Adds an AdCompleted listener; safe from any thread.
    ListenerId AddAdCompleted(AdCompletionEventHandler listener);
    /// Removes the listener added under `id`; false when there is none. Safe from any thread.
    bool RemoveAdCompleted(ListenerId id);

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosing();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosing();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

    // What the state dump and tools read.
    const adsdk::BannerView* Banner() const { return bannerView.get(); }
    const adsdk::InterstitialAd* Interstitial() const { return interstitial.get(); }
    /// How many interstitial placements were made so far.
    int InterstitialsCreated() const { return interstitialsCreated; }
    const std::string& DeviceId() const { return deviceID; }
    /// The test devices of the last request this manager made; empty before the first.
    const std::vector<std::string>& LastTestDevices() const { return lastTestDevices; }
    /// How many AdCompleted listeners there are now.
    std::size_t AdCompletedCount() const { return AdCompleted.Current()->size(); }

    void OnCreate() override;
    void OnDestroy() override;

  protected:
    /// Calls every AdCompleted listener with this manager and the empty arguments.
    virtual void OnAdCompleted();

  private:
    static std::string GetAndroidAdMobID();
    static std::string Md5Sum(const std::string& strToEncrypt);
    void GetDeviceID();
    adsdk::AdRequest createAdRequest();
    void CreateBanner();
    void CreateInterstitial();
    void KeepBannerBandFree();

    std::unique_ptr<adsdk::BannerView> bannerView;
    std::unique_ptr<adsdk::InterstitialAd> interstitial;
    std::string deviceID;
    ListenerList<AdCompletionEventHandler> AdCompleted;
    int interstitialsCreated = 0;
    int bannerOverlay = 0;
    std::vector<std::string> lastTestDevices;
};

}  // namespace game
