#include "content/Scenes.h"

#include "engine/SceneObject.h"
#include "game/ads/AdsIntegration.h"
#include "game/ads/Google.h"
#include "game/ads/Link.h"

namespace content {

// The ad manager and the store links survive every scene load from the Boot scene on; "Google"
// sits beside them and lets a build restart game time when an interstitial closes.
void AddAdObjects(engine::Scene& scene) {
    engine::SceneObject* adsObject = scene.Create("AdsIntegration");
    auto* ads = adsObject->AddComponent<game::AdsIntegration>();
    ads->Banner_Id = "gunsim-test-banner";
    ads->Interstitial_Id = "gunsim-test-interstitial";
    ads->testMode = true;

    engine::SceneObject* linkObject = scene.Create("Link");
    auto* link = linkObject->AddComponent<game::Link>();
    link->rate = "https://gunsmith-games.example/gunsim/rate";
    link->more = "https://gunsmith-games.example/games";
    link->goPlayStore = false;

    engine::SceneObject* googleObject = scene.Create("Google");
    auto* google = googleObject->AddComponent<game::Google>();
    google->admob = ads->RefAs<game::AdsIntegration>();
}

}  // namespace content
