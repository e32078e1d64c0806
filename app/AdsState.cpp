/*
 * Registers a callback that writes the ads section from the AdsIntegration instance, looked up
 * afresh at each dump. The manager, its banner and its interstitial may each be null, yet the same
 * keys are written in every case: flags fall back to false, the count to 0, the device id and test
 * mode to null, and the requests to an empty array.
 */
#include "app/AdsState.h"

#include "app/StateReport.h"
#include "engine/Json.h"
#include "game/ads/AdsIntegration.h"

namespace app {

void AddAdsStateSection() {
    AddStateSection("ads", [](engine::JsonWriter& json, const engine::World&) {
        const game::AdsIntegration* ads = game::AdsIntegration::Instance.Get();
        // Null stands both for no manager and for a manager without a banner, so the lines below
        // need one check.
        const adsdk::BannerView* banner = ads != nullptr ? ads->Banner() : nullptr;
        const adsdk::InterstitialAd* interstitial = ads != nullptr ? ads->Interstitial() : nullptr;
        json.BeginObject();
        json.Key("banner").BeginObject();
        json.Key("created").Bool(banner != nullptr);
        json.Key("loaded").Bool(banner != nullptr && banner->IsLoaded());
        json.Key("shown").Bool(banner != nullptr && banner->IsShown());
        json.EndObject();
        json.Key("interstitial").BeginObject();
        json.Key("loaded").Bool(interstitial != nullptr && interstitial->IsLoaded());
        json.Key("showing").Bool(interstitial != nullptr && interstitial->IsShowing());
        json.Key("created").Int(ads != nullptr ? ads->InterstitialsCreated() : 0);
        json.EndObject();
        if (ads != nullptr) {
            json.Key("deviceId").String(ads->DeviceId());
            json.Key("testMode").Bool(ads->testMode);
        } else {
            json.Key("deviceId").Null();
            json.Key("testMode").Null();
        }
        json.Key("requests").BeginArray();
        if (ads != nullptr) {
            for (const std::string& device : ads->LastTestDevices())
                json.String(device);
        }
        json.EndArray();
        json.EndObject();
    });
}

}  // namespace app
