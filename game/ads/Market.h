#pragma once
// A self-contained advertising component for a build aimed at one store (Android, Amazon or
// iOS): banner and interstitial placements by ad-unit key, the store's links, the device's test
// identity on screen, and a splash timer that hands over to a scene or a panel. Its operations
// are static, so once a Market has been created any code can reach its placements and links.
//
// Cases the set-up leaves open, and what Market does with them (none of them crashes):
//  - An index outside the key list (the -1 of a build with no store flag among them):
//    ShowBanner, LoadInterstitial and ShowInterstitial write one error line and do nothing;
//    LoadInterstitial returns none. HideBanners skips positions the key list does not reach.
//  - A key the map does not hold: the same error line, nothing done.
//  - A key added to a map that already holds it: the placement already there is kept and no new
//    one is made (placements are never replaced). A key listed twice in one Market's list is a
//    configuration fault and writes one error line; a later Market that lists keys an earlier one
//    made is the normal case and is silent.
//  - No Market registered: the store-selection operations answer as for a build with no store
//    flag (-1 or none).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adsdk/AdRequest.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

class Market : public engine::Component {
  public:
    static inline engine::Ref<Market> instance;

    /// Banner ad-unit keys by store index: 0 Android, 1 Amazon, 2 iOS.
    std::vector<std::string> bannerKeys;
    /// Interstitial ad-unit keys, two per store: 0-1 Android, 2-3 Amazon, 4-5 iOS.
    std::vector<std::string> interstitialKeys;
    bool testMode = true;
    bool outputDeviceID = false;
    static inline bool TestMode = false;
    static inline std::string DeviceID;
    bool debugLog = true;
    bool isSplash = false;
    bool triggerIsScene = false;
    std::string trigger;
    float lifeTime = 4.0f;
    static inline bool SplashShown = false;

    std::string rateUsAndroid;
    std::string moreAndroid;
    std::string rateUsAmazon;
    std::string moreAmazon;
    std::string rateUsIOS;
    std::string moreIOS;
    static inline std::string RateUsAndroid;
    static inline std::string MoreAndroid;
    static inline std::string RateUsAmazon;
    static inline std::string MoreAmazon;
    static inline std::string RateUsIOS;
    static inline std::string MoreIOS;

    bool androidBuild = false;
    bool amazonBuild = false;
    bool iOSBuild = false;

    static void ShowBanner(int index);
    static void HideBanners();
    /// The interstitial under the key at `index`, loading it again when it is not loaded; null
    /// when there is none.
    static adsdk::InterstitialAd* LoadInterstitial(int index);
    static void ShowInterstitial(int index);

    static int GetBannerIndex();
    static std::optional<std::vector<int>> GetInterstitialsIndices();
    static std::optional<std::string> GetRateLink();
    static std::optional<std::string> GetMoreLink();

    std::string GetDeviceID();
    static std::string GetAndroidAdMobID();
    static std::string Md5Sum(const std::string& strToEncrypt);

    // What tests and tools read.
    static std::size_t BannerCount() { return banners.size(); }
    static std::size_t InterstitialCount() { return interstitials.size(); }
    static const adsdk::BannerView* FindBanner(const std::string& key);
    static const adsdk::InterstitialAd* FindInterstitial(const std::string& key);

    void OnCreate() override;
    void Start() override;
    void OnGui() override;

  protected:
    void DeclareOperations() override;

  private:
    static adsdk::AdRequest CreateRequest();
    void CreateBanners();
    void CreateInterstitials();
    void LifeTime();

    static inline std::vector<std::string> BannerKeys;
    static inline std::map<std::string, std::unique_ptr<adsdk::BannerView>> banners;
    static inline std::vector<std::string> keys;
    static inline std::map<std::string, std::unique_ptr<adsdk::InterstitialAd>> interstitials;
};

}  // namespace game
