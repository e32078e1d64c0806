#pragma once
// A self-contained ad component: one banner, shown at once, and one interstitial that it shows
// itself on every frame at which it reports loaded. Each copy lives and dies with its scene.

#include <memory>
#include <string>

#include "adsdk/AdRequest.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "engine/Component.h"

namespace game {

class TavroGoogleAdmobScript : public engine::Component {
  public:
    std::string Banner_Id;
    std::string Interstitial_Id;

    void OnCreate() override;
    void Update() override;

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

    // What tests and tools read.
    const adsdk::BannerView* Banner() const { return bannerView.get(); }
    const adsdk::InterstitialAd* Interstitial() const { return interstitial.get(); }

  private:
    void RequestBanner();
    void RequestInterstitial();
    adsdk::AdRequest createAdRequest();
    void ShowInterstitial();

    bool checkIntLoaded = true;
    std::unique_ptr<adsdk::BannerView> bannerView;
    std::unique_ptr<adsdk::InterstitialAd> interstitial;
};

}  // namespace game
