// The dispatcher's way into the firing view: a gun pick's entry, the fire-mode button's cycling
// and "SelectButton", which shows the display for the gun already on the turntable.

#include "game/weapons/FiringView.h"

#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/presentation/Rotator.h"
#include "game/state/GameStatus.h"
#include "game/state/Report.h"
#include "game/state/ScreenList.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/HudPanel.h"
#include "game/weapons/HudStates.h"
#include "game/weapons/Player.h"
#include "game/weapons/Variable.h"

#include <string>

namespace game {

namespace {

constexpr const char* FIRE_MODE_BUTTON = "SingleSemiButton";

// The firing view's backdrop is shown beside the display, not through SetCanvasScreen, so the
// panel on show stays "HudPanel" for the way back.
bool ShowBackdrop() {
    engine::SceneObject* backdrop = GameStatus::RequireChild("BackCanvas", ScreenList::GAMEPLAY);
    if (backdrop == nullptr) return false;
    backdrop->SetActive(true);
    return true;
}

// The gun holder turns on its own only on the selection panel; in the firing view the player
// turns it. A holder without a turntable has nothing to stop.
void StopTurntable(engine::SceneObject& holder) {
    if (auto* turntable = holder.GetComponent<Rotator>()) turntable->SetEnabled(false);
}

// A gun enters the firing view pointing at the player, wherever the turntable or the player's
// turning left it: a gun stopped side-on would shoot past the screen, with no hole and no hit.
void FacePlayer(engine::SceneObject& holder) {
    if (const auto* turntable = holder.GetComponent<Rotator>()) {
        holder.GetTransform().SetLocalRotation(turntable->RestRotation());
    }
}

// The mode after `word` that the gun supports, in the order SINGLE, SEMI, BURST, round again;
// empty when the word is none of the three or the gun has nothing else to offer.
std::string_view NextMode(std::string_view word, const Player& gun) {
    struct Mode {
        std::string_view word;
        bool supported;
    };
    const Mode modes[] = {{"SINGLE", gun.single}, {"SEMI", gun.semi}, {"BURST", gun.burst}};
    for (int i = 0; i < 3; ++i) {
        if (modes[i].word != word) continue;
        for (int step = 1; step < 3; ++step) {
            const Mode& next = modes[(i + step) % 3];
            if (next.supported) return next.word;
        }
        return {};
    }
    return {};
}

bool Supports(const Player& gun, std::string_view word) {
    return (word == "SINGLE" && gun.single) || (word == "SEMI" && gun.semi) ||
           (word == "BURST" && gun.burst);
}

}  // namespace

void FiringView::FitModeAndCameraToCurrentGun() {
    GunHandler* rack = GunHandle();
    if (rack == nullptr) return;
    Player* player = rack->CurrentPlayer();
    if (player == nullptr) return;
    engine::Text* label = HudLabel(FIRE_MODE_BUTTON);
    if (label == nullptr) return;
    // A gun never fires in a mode it lacks: the crossbow kept in BURST would fire half a second
    // after each press, as a burst.
    if (!Supports(*player, label->text)) {
        const int index = rack->GetCurrentGunIndex();
        if (index < 0 || index >= GUN_COUNT) return;
        label->text = std::string(GunCatalogue()[static_cast<size_t>(index)].startingMode);
    }
    Variable::SetMode(label->text);
    // The camera distance is the gun's own: a small gun must not stay in the far camera.
    (void)Variable::GetCurrentGunName();
}

void FiringView::EnterFiringView(int gunIndex) {
    if (gunIndex < 0 || gunIndex >= GUN_COUNT) {
        ReportError("No gun " + std::to_string(gunIndex) + " in the catalogue");
        return;
    }
    GunHandler* rack = GunHandle();
    if (rack == nullptr) return;
    rack->ShowGun(gunIndex);
    Variable::GunIndex = rack->GetCurrentGunIndex();

    engine::SceneObject* hud = GameStatus::SetCanvasScreen(ScreenList::HUD);
    if (hud == nullptr) return;
    ReadyGunForDisplay(*rack, *hud, gunIndex, true);
}

bool FiringView::ReadyGunForDisplay(GunHandler& rack, engine::SceneObject& hud, int gunIndex,
                                    bool showBackdrop) {
    auto* display = hud.GetComponent<HudPanel>();
    if (display == nullptr) {
        ReportMissingComponent(ScreenList::HUD, "HudPanel");
        return false;
    }
    display->Reload();
    if (showBackdrop && !ShowBackdrop()) return false;

    engine::SceneObject* holder = GunHolder.Get();
    if (holder == nullptr) {
        ReportError("The dispatcher on \"ButtonHandler\" has no gun holder");
        return false;
    }
    holder->SetActive(true);
    StopTurntable(*holder);
    FacePlayer(*holder);

    Player* player = rack.CurrentPlayer();
    if (player == nullptr) return false;
    player->UpdateChamber();
    if (!ShowFiringState()) return false;

    const std::string_view mode = GunCatalogue()[static_cast<size_t>(gunIndex)].startingMode;
    engine::Text* label = HudLabel(FIRE_MODE_BUTTON);
    if (label == nullptr) return false;
    label->text = std::string(mode);
    Variable::SetMode(mode);
    return true;
}

void FiringView::ShowCurrentGunWithDisplay() {
    auto* dispatcher = GameStatus::Get<FiringView>("ButtonHandler");
    if (dispatcher == nullptr) {
        ReportMissingComponent("ButtonHandler", "DynamicButtonClick");
        return;
    }
    GunHandler* rack = GunHandle();
    if (rack == nullptr) return;
    engine::SceneObject* hud = GameStatus::GetCanvasPanel(ScreenList::HUD);
    if (hud == nullptr) {
        ReportMissingChild("Canvas", ScreenList::HUD);
        return;
    }
    const int gunIndex = rack->GetCurrentGunIndex();
    rack->ShowGun(gunIndex);
    Variable::GunIndex = gunIndex;
    dispatcher->ReadyGunForDisplay(*rack, *hud, gunIndex, false);
}

void FiringView::UpdateGunAttributes(std::string_view control) {
    engine::Text* label = HudLabel(control);
    if (label == nullptr) return;
    GunHandler* rack = GunHandle();
    if (rack == nullptr) return;
    Player* player = rack->CurrentPlayer();
    if (player == nullptr) return;
    // The label decides, not the mode flags: it is what the player was shown.
    const std::string_view next = NextMode(label->text, *player);
    if (next.empty()) return;
    label->text = std::string(next);
    Variable::SetMode(next);
}

void FiringView::SelectCurrentGun() {
    GunHandler* rack = GunHandle();
    if (rack == nullptr) return;
    Variable::GunIndex = rack->GetCurrentGunIndex();
    if (GameStatus::SetCanvasScreen(ScreenList::HUD) == nullptr) return;
    if (!ShowBackdrop()) return;
    engine::SceneObject* holder = GunHolder.Get();
    if (holder == nullptr) {
        ReportError("The dispatcher on \"ButtonHandler\" has no gun holder");
        return;
    }
    StopTurntable(*holder);
    UpdateGunAttributes(FIRE_MODE_BUTTON);
}

}  // namespace game
