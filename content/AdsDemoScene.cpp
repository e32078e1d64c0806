#include "content/Scenes.h"

#include "engine/SceneObject.h"
#include "game/ads/Market.h"
#include "game/ads/TavroGoogleAdmobScript.h"
#include "game/state/ScreenList.h"

namespace content {

// The ad components no flow of the game calls: Market as a splash timer for an Android build
// that hands over to the main-menu panel and shows the store's banner, and the single-placement
// script, which shows its banner at once and its interstitial whenever one has loaded.
void BuildAdsDemoScene(engine::Scene& scene) {
    scene.Create("Canvas");
    engine::SceneObject* backCanvas = scene.Create("BackCanvas");
    scene.Create(game::ScreenList::SPLASH, backCanvas);
    scene.Create(game::ScreenList::MAIN_MENU, backCanvas)->SetActive(false);

    engine::SceneObject* marketObject = scene.Create("Market");
    auto* market = marketObject->AddComponent<game::Market>();
    market->bannerKeys = {"gunsim-android-banner", "gunsim-amazon-banner", "gunsim-ios-banner"};
    market->interstitialKeys = {"gunsim-android-interstitial-1", "gunsim-android-interstitial-2",
                                "gunsim-amazon-interstitial-1",  "gunsim-amazon-interstitial-2",
                                "gunsim-ios-interstitial-1",     "gunsim-ios-interstitial-2"};
    market->testMode = true;
    market->isSplash = true;
    market->triggerIsScene = false;
    market->trigger = game::ScreenList::MAIN_MENU;
    market->lifeTime = 2.0f;
    market->androidBuild = true;
    market->rateUsAndroid = "https://gunsmith-games.example/android/rate";
    market->moreAndroid = "https://gunsmith-games.example/android/more";
    market->rateUsAmazon = "https://gunsmith-games.example/amazon/rate";
    market->moreAmazon = "https://gunsmith-games.example/amazon/more";
    market->rateUsIOS = "https://gunsmith-games.example/ios/rate";
    market->moreIOS = "https://gunsmith-games.example/ios/more";

    engine::SceneObject* scriptObject = scene.Create("TavroGoogleAdmobScript");
    auto* script = scriptObject->AddComponent<game::TavroGoogleAdmobScript>();
    script->Banner_Id = "gunsim-demo-banner";
    script->Interstitial_Id = "gunsim-demo-interstitial";
}

}  // namespace content
