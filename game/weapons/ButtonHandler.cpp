/*
 * Passes the display's button events to the gun now on the rack. The rack, the gun and the fire
 * button are looked up anew for each event, so a gun switch leaves no stale pointer here. A press
 * disables the button, tells the gun and then shows the held look; a release tells the gun,
 * restores the look and enables the button last. A lookup that gives null ends the step, except
 * that a release still tries to enable the button.
 */
#include "game/weapons/ButtonHandler.h"

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/state/GameStatus.h"
#include "game/state/Report.h"
#include "game/state/ScreenList.h"
#include "game/weapons/FiringView.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Player.h"

namespace game {
namespace {

Player* CurrentPlayer() {
    GunHandler* rack = GunHandler::Find();
    return rack == nullptr ? nullptr : rack->CurrentPlayer();
}

engine::SceneObject* HudFireButton() {
    engine::SceneObject* hud = GameStatus::GetCanvasPanel(ScreenList::HUD);
    if (hud == nullptr) {
        ReportMissingChild("Canvas", ScreenList::HUD);
        return nullptr;
    }
    engine::SceneObject* button = hud->FindChild("FireButton");
    if (button == nullptr) ReportMissingChild(ScreenList::HUD, "FireButton");
    return button;
}

// False means the button was left as it was and the missing child or component has been reported.
bool SetInteractable(bool on) {
    engine::SceneObject* object = HudFireButton();
    if (object == nullptr) return false;
    auto* button = object->GetComponent<engine::Button>();
    if (button == nullptr) {
        ReportMissingComponent("FireButton", "Button");
        return false;
    }
    button->interactable = on;
    return true;
}

bool SetFireLook(const char* path) {
    // Through the canvas, as the interactability: a release after the player has gone back
    // reaches the hidden display, so the button does not come back showing its held look.
    engine::SceneObject* button = HudFireButton();
    if (button == nullptr) return false;
    auto* image = button->GetComponent<engine::Image>();
    if (image == nullptr) {
        ReportMissingComponent("FireButton", "Image");
        return false;
    }
    const engine::Sprite* sprite = engine::Resources::Get().LoadSprite(path);
    if (sprite == nullptr) {
        ReportError(std::string("No sprite \"") + path + "\"");
        return false;
    }
    // Assigned only once the sprite has loaded, so a bad path leaves the earlier picture in place.
    image->sprite = sprite;
    return true;
}

}  // namespace

GunHandler* ButtonHandler::GunHandle() {
    return GunHandler::Find();
}

void ButtonHandler::Fire() {
    if (Player* p = CurrentPlayer()) p->Fire();
}

void ButtonHandler::Reload() {
    if (Player* p = CurrentPlayer()) p->Reload();
}

void ButtonHandler::NextGun() {
    GunHandler* rack = GunHandle();
    if (rack == nullptr) return;
    rack->NextGun();
    // The new gun may lack the mode on the label: coming from BURST to a gun without it, the label
    // and mode change to that gun's starting mode. A mode it supports is kept.
    FiringView::FitModeAndCameraToCurrentGun();
}

void ButtonHandler::PreviousGun() {
    GunHandler* rack = GunHandle();
    if (rack == nullptr) return;
    rack->PreviousGun();
    FiringView::FitModeAndCameraToCurrentGun();
}

void ButtonHandler::OnPointerDown() {
    // This comes before the gun is told: if the button can't be found, the press is dropped and no
    // fire begins.
    if (!SetInteractable(false)) return;
    Player* p = CurrentPlayer();
    if (p == nullptr) return;
    p->OnPointerDown();
    // The result is ignored, since a missing picture must not stop a gun that has already been
    // told.
    SetFireLook("Texture/FireButtonOn");
}

void ButtonHandler::OnPointerUp() {
    if (Player* p = CurrentPlayer()) {
        p->OnPointerUp();
        SetFireLook("Texture/FireButtonOff");
    }
    // Always: the press made the button refuse touches, and a failed step must not leave it so.
    SetInteractable(true);
}

void ButtonHandler::DeclareOperations() {
    // Each handler captures this component by plain pointer, so none may be called after it is
    // gone.
    RegisterOperation("Fire", [this] { Fire(); });
    RegisterOperation("Reload", [this] { Reload(); });
    RegisterOperation("NextGun", [this] { NextGun(); });
    RegisterOperation("PreviousGun", [this] { PreviousGun(); });
    RegisterOperation("OnPointerDown", [this] { OnPointerDown(); });
    RegisterOperation("OnPointerUp", [this] { OnPointerUp(); });
}

}  // namespace game
