/*
 * Switches the display's firing controls between two opposite states through one shared routine,
 * so both states cover the same controls. Each control is looked up and switched in turn, and the
 * first failure ends the run with false.
 */
#include "game/weapons/HudStates.h"

#include "engine/ui/Image.h"
#include "game/state/GameStatus.h"
#include "game/state/Report.h"
#include "game/state/ScreenList.h"

namespace game {
namespace {

// Nothing is rolled back on failure: if "BulletHolder" is missing, the mode button and fire image
// have already changed while the reload button keeps its old state.
bool SetState(bool firing) {
    engine::SceneObject* hud = GameStatus::GetCanvasPanel(ScreenList::HUD);
    if (hud == nullptr) {
        ReportMissingChild("Canvas", ScreenList::HUD);
        return false;
    }
    auto child = [hud](const char* name) {
        engine::SceneObject* c = hud->FindChild(name);
        if (c == nullptr) ReportMissingChild(hud->Name(), name);
        return c;
    };
    engine::SceneObject* modeButton = child("SingleSemiButton");
    if (modeButton == nullptr) return false;
    modeButton->SetActive(firing);
    engine::SceneObject* fireButton = child("FireButton");
    if (fireButton == nullptr) return false;
    auto* image = fireButton->GetComponent<engine::Image>();
    if (image == nullptr) {
        ReportMissingComponent("FireButton", "Image");
        return false;
    }
    // Only the image is switched; the fire button's object keeps its active state, unlike the
    // other three controls.
    image->SetEnabled(firing);
    engine::SceneObject* holder = child("BulletHolder");
    if (holder == nullptr) return false;
    holder->SetActive(firing);
    engine::SceneObject* reload = child("ReloadButton");
    if (reload == nullptr) return false;
    reload->SetActive(!firing);
    return true;
}

}  // namespace

bool ShowFiringState() {
    return SetState(true);
}
bool ShowReloadState() {
    return SetState(false);
}

}  // namespace game
