#pragma once
// The dispatcher's firing half: the gun holder and the three viewing cameras the scene gives it,
// the way into the firing view and the fire press. The dispatcher on "ButtonHandler"
// (game/screens/DynamicButtonClick) is one: it routes the controls' presses here. The rooms below
// the screens (the weapons, the display) reach the dispatcher through this class alone, so that
// includes run one way: screens to weapons.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string_view>

namespace game {

class GunHandler;

class FiringView : public engine::Component {
  public:
    /// The gun holder and the three viewing cameras, set by the scene.
    engine::Ref<engine::SceneObject> GunHolder;
    engine::Ref<engine::SceneObject> CloseCamera;
    engine::Ref<engine::SceneObject> MediumCamera;
    engine::Ref<engine::SceneObject> FarCamera;

    // --- firing hooks (FiringHooks.cpp) ---
    /// True exactly for "Weapon1" to "Weapon17".
    static bool IsWeaponSelected(std::string_view control);
    /// The rack (the GunHandler of "GameObject"), or null with one error line.
    static GunHandler* GunHandle();
    /// The fire press: a single shot or a burst on the current gun; spins the minigun's barrel.
    void Fire1();
    /// Fires the Player of the object tagged "Player", whatever the rack holds.
    void Fire();
    /// Stops the minigun's barrel 0.7 seconds after a fire press.
    engine::Routine Gatling();
    /// Hooks for controls bound in the scene: only `machine` changes.
    void OnPointerDown() { machine = true; }
    void OnPointerUp() { machine = false; }
    void Shoot() {}
    void WeaponSwitch() {}
    bool machine = false;

    // --- the way into the firing view (FiringView.cpp) ---
    /// Takes gun `gunIndex` (0 to 16) into the firing view: that gun alone, full, the display in
    /// its firing state over the backdrop, the turntable off, the catalogue's starting mode.
    void EnterFiringView(int gunIndex);
    /// The gun's half of the entry, from the display's reload on; false where a step failed.
    bool ReadyGunForDisplay(GunHandler& rack, engine::SceneObject& hud, int gunIndex,
                            bool showBackdrop);
    /// Moves the fire mode on from the word on the label of the display's control `control` to
    /// the next mode the current gun supports, and shows it there; no change when there is none.
    void UpdateGunAttributes(std::string_view control);
    /// "SelectButton": the display over the backdrop for the rack's current gun, the turntable
    /// off and the fire mode moved on; no visit counted, no refill, the gun holder left as it is.
    void SelectCurrentGun();
    /// A click pick has put the display up: show the rack's current gun with it, full, facing the
    /// player, the display in its firing state and the gun's starting mode, so that what the
    /// display shows is the gun in view. No visit counted, no panel switched.
    static void ShowCurrentGunWithDisplay();
    /// After a gun switch: the mode on the fire-mode button stays if the new gun has it, else it
    /// becomes the new gun's starting mode; the new gun's camera comes on.
    static void FitModeAndCameraToCurrentGun();
};

}  // namespace game
