#include "game/presentation/MainMenu.h"

#include "game/ads/AdsIntegration.h"
#include "engine/Log.h"

namespace game {

void MainMenu::Start() {
    AdsIntegration* manager = AdsIntegration::Instance.Get();
    // "GamePlay" started on its own (tests, --scene) has no ad manager from the splash; that is a
    // way to run the game, not a fault, so it is said once at information level.
    if (manager == nullptr) {
        GetLog().Info("No ad manager has registered: the main menu shows no banner");
        return;
    }
    manager->ShowBanner();
    manager->LoadInterstitial();
}

}  // namespace game
