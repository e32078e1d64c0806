/*
 * Creates banner and interstitial placements once per key, starts each loading at creation and
 * keeps them in static maps that outlive the component. OnCreate first copies the settings to
 * statics, then fills the maps. After that callers pass an index, which the current key list turns
 * into a key and the map into a placement. GetBannerIndex turns the build flags into the store
 * number that selects banner, interstitial pair and links. With isSplash set, Start schedules
 * LifeTime, which loads a scene or opens a panel with the store's banner.
 */
#include "game/ads/Market.h"

#include <set>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/ImmediateGui.h"
#include "game/ads/Md5Sum.h"
#include "game/ads/TestIdentity.h"
#include "game/state/GameStatus.h"
#include "game/state/Report.h"

namespace game {

namespace {

constexpr const char* NO_INTERSTITIALS =
    "No valid interstitial keys have been found in the Market.";

// The key at `index`, or null with one error line naming the operation.
const std::string* KeyAt(const std::vector<std::string>& list, int index, const char* kind,
                         const char* operation) {
    // The -1 that GetBannerIndex gives for a build without a store flag ends here. The sign is
    // tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        ReportError("No " + std::string(kind) + " key at index " + std::to_string(index) +
                    " in the Market (ERROR: " + operation + "()).");
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

// Serves both maps, since each holds unique_ptr values. The returned pointer is borrowed: the map
// keeps ownership. Null means an error line has already been written, so callers only skip their
// action.
template <class Map>
typename Map::mapped_type::element_type* PlacementAt(Map& map, const std::vector<std::string>& list,
                                                     int index, const char* kind,
                                                     const char* operation) {
    const std::string* key = KeyAt(list, index, kind, operation);
    if (key == nullptr) return nullptr;
    auto found = map.find(*key);
    if (found == map.end()) {
        ReportError("The Market holds no " + std::string(kind) + " under the key \"" + *key +
                    "\" (ERROR: " + operation + "()).");
        return nullptr;
    }
    return found->second.get();
}

void ReportRepeatedKey(const char* kind, const std::string& key) {
    ReportError("The " + std::string(kind) + " key \"" + key +
                "\" is listed more than once in the Market; its first placement is kept.");
}

}  // namespace

void Market::DeclareOperations() {
    // The name must match the string that Start passes to Invoke.
    RegisterOperation("LifeTime", [this] { LifeTime(); });
}

void Market::OnCreate() {
    engine::World& world = GetWorld();
    if (Market* existing = instance.Get(); existing != nullptr && existing != this) {
        // A later copy goes on with its set-up: its settings replace the shared ones.
        world.Destroy(&Object());
    } else {
        world.DontDestroyOnLoad(&Object());
        instance = RefAs<Market>();
    }
    // These statics must be set before the Create calls below: CreateRequest reads TestMode and
    // DeviceID while each new placement starts its load.
    BannerKeys = bannerKeys;
    keys = interstitialKeys;
    TestMode = testMode;
    RateUsAndroid = rateUsAndroid;
    MoreAndroid = moreAndroid;
    RateUsAmazon = rateUsAmazon;
    MoreAmazon = moreAmazon;
    RateUsIOS = rateUsIOS;
    MoreIOS = moreIOS;
    GetDeviceID();
    CreateBanners();
    CreateInterstitials();
}

std::string Market::GetDeviceID() {
    DeviceID = GetAndroidAdMobID();
    return DeviceID;
}

std::string Market::GetAndroidAdMobID() {
    return DeriveTestIdentity();
}

std::string Market::Md5Sum(const std::string& strToEncrypt) {
    return game::Md5Sum(strToEncrypt);
}

adsdk::AdRequest Market::CreateRequest() {
    return adsdk::AdRequest::Builder()
        .AddTestDevice("SIMULATOR")
        .AddTestDevice(TestMode ? DeviceID : std::string())
        .Build();
}

void Market::CreateBanners() {
    if (bannerKeys.empty()) return;
    // Holds the keys of this list only, while the map spans all Markets; that tells the two kinds
    // of duplicate apart. With keys A, B, A the second A is reported, but a later Market listing A
    // once finds it in the map and passes silently.
    std::set<std::string> listed;
    for (const std::string& key : bannerKeys) {
        const bool repeated = !listed.insert(key).second;
        if (banners.contains(key)) {
            if (repeated) ReportRepeatedKey("banner", key);
            continue;
        }
        auto banner = std::make_unique<adsdk::BannerView>(key, adsdk::AdSize::SmartBanner(),
                                                          adsdk::AdPosition::Bottom);
        // The load has to start before the emplace, which moves the pointer into the map and
        // leaves this local one null.
        banner->LoadAd(CreateRequest());
        banners.emplace(key, std::move(banner));
    }
}

void Market::CreateInterstitials() {
    // An empty list is an error here, whereas CreateBanners accepts one silently.
    if (interstitialKeys.empty()) {
        ReportError(std::string(NO_INTERSTITIALS) +
                    " None are created (ERROR: CreateInterstitials()).");
        return;
    }
    std::set<std::string> listed;
    for (const std::string& key : interstitialKeys) {
        const bool repeated = !listed.insert(key).second;
        if (interstitials.contains(key)) {
            if (repeated) ReportRepeatedKey("interstitial", key);
            continue;
        }
        auto interstitial = std::make_unique<adsdk::InterstitialAd>(key);
        interstitial->LoadAd(CreateRequest());
        interstitials.emplace(key, std::move(interstitial));
    }
}

void Market::Start() {
    if (isSplash) Invoke("LifeTime", static_cast<double>(lifeTime));
}

void Market::LifeTime() {
    // Set before the hand-over, so it is true even when the panel below is not found.
    SplashShown = true;
    if (triggerIsScene) {
        GetWorld().LoadScene(trigger);
        return;
    }
    // Without the panel no banner is shown either. The scene branch above shows none in any case.
    if (GameStatus::SetCanvasScreen("BackCanvas", trigger) == nullptr) return;
    ShowBanner(GetBannerIndex());
}

void Market::OnGui() {
    // Every pass, so these go to the debug level rather than flooding the log.
    if (outputDeviceID) {
        engine::ImmediateGui::Of(GetWorld()).Label({10.0f, 10.0f, 1280.0f, 100.0f}, DeviceID);
        GetLog().Debug(DeviceIdLine(DeviceID));
    }
    if (debugLog) GetLog().Debug(DeviceIdLine(DeviceID));
}

void Market::ShowBanner(int index) {
    if (banners.empty()) return;
    if (adsdk::BannerView* banner =
            PlacementAt(banners, BannerKeys, index, "banner", "ShowBanner")) {
        banner->Show();
    }
}

void Market::HideBanners() {
    if (banners.empty()) return;
    for (std::size_t i = 0; i < banners.size() && i < BannerKeys.size(); ++i) {
        auto found = banners.find(BannerKeys[i]);
        if (found != banners.end()) found->second->Hide();
    }
}

// The result stays owned by the map and may still be loading, since LoadAd is only started here;
// test IsLoaded before showing it.
adsdk::InterstitialAd* Market::LoadInterstitial(int index) {
    if (interstitials.empty()) {
        ReportError(NO_INTERSTITIALS);
        return nullptr;
    }
    adsdk::InterstitialAd* interstitial =
        PlacementAt(interstitials, keys, index, "interstitial", "LoadInterstitial");
    if (interstitial != nullptr && !interstitial->IsLoaded()) interstitial->LoadAd(CreateRequest());
    return interstitial;
}

void Market::ShowInterstitial(int index) {
    if (interstitials.empty()) {
        ReportError(NO_INTERSTITIALS);
        return;
    }
    adsdk::InterstitialAd* interstitial =
        PlacementAt(interstitials, keys, index, "interstitial", "ShowInterstitial");
    // A placement that is not loaded is skipped without an error line, and no new load is started
    // for it.
    if (interstitial != nullptr && interstitial->IsLoaded()) interstitial->Show();
}

// The flags come from the registered instance, not from statics as the keys and links do. If
// several are set, the first in this order wins: Android, then Amazon, then iOS.
int Market::GetBannerIndex() {
    const Market* market = instance.Get();
    if (market == nullptr) return -1;
    if (market->androidBuild) return 0;
    if (market->amazonBuild) return 1;
    if (market->iOSBuild) return 2;
    return -1;
}

std::optional<std::vector<int>> Market::GetInterstitialsIndices() {
    const int store = GetBannerIndex();
    if (store < 0) return std::nullopt;
    // Two consecutive keys belong to each store: Amazon, store 1, gets 2 and 3.
    return std::vector<int>{store * 2, store * 2 + 1};
}

// No value means no store is selected; a selected store whose link was left blank still returns a
// value, the empty string.
std::optional<std::string> Market::GetRateLink() {
    switch (GetBannerIndex()) {
        case 0:
            return RateUsAndroid;
        case 1:
            return RateUsAmazon;
        case 2:
            return RateUsIOS;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> Market::GetMoreLink() {
    switch (GetBannerIndex()) {
        case 0:
            return MoreAndroid;
        case 1:
            return MoreAmazon;
        case 2:
            return MoreIOS;
        default:
            return std::nullopt;
    }
}

// A plain lookup: an unknown key gives null and, unlike PlacementAt, writes no error line.
const adsdk::BannerView* Market::FindBanner(const std::string& key) {
    auto found = banners.find(key);
    return found == banners.end() ? nullptr : found->second.get();
}

const adsdk::InterstitialAd* Market::FindInterstitial(const std::string& key) {
    auto found = interstitials.find(key);
    return found == interstitials.end() ? nullptr : found->second.get();
}

}  // namespace game
