#pragma once
// The control dispatcher on "ButtonHandler". Every control's press calls Click with the control's
// own name: the press routine gives the control its pressed look and the click sound, sets the
// time scale back to 1, blocks the control for two frames and then runs the action that the name
// selects (one row per name in the table in DynamicButtonClick.cpp). Its frame step also drives the
// loading panel: while "LoadingPanel" is shown it loads "GamePlay" in the background and fills the
// bar "Value" at a random pace, letting the new scene take over once the bar is full.

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Button;
}

namespace game {

class GunHandler;

/// What an action of the table gets: the control (active, found anew in this frame) and the two
/// looks loaded at the press (either may be null when the resource is missing).
struct ControlPress {
    std::string control;
    engine::SceneObject* object = nullptr;
    const engine::Sprite* onButton = nullptr;
    const engine::Sprite* offButton = nullptr;
};

class DynamicButtonClick : public engine::Component {
  public:
    /// Press-timing values the scene may set; the press handling does not depend on them.
    float delayAnimation = 0.5f;
    float delayAction = 0.5f;
    /// The gun holder and the three viewing cameras, set by the scene.
    engine::Ref<engine::SceneObject> GunHolder;
    engine::Ref<engine::SceneObject> CloseCamera;
    engine::Ref<engine::SceneObject> MediumCamera;
    engine::Ref<engine::SceneObject> FarCamera;

    /// The scene loaded behind the loading panel.
    static constexpr const char* LOADING_SCENE = "GamePlay";

    /// Starts the press routine for `control` and returns at once.
    void Click(std::string control);
    /// Wires a control's press to Click with the control's name; a press after the dispatcher is
    /// gone writes one error line.
    static void BindControl(engine::Button& button, DynamicButtonClick& handler,
                            std::string control);

    /// True for the controls whose press plays the click sound.
    static bool PlaysClick(std::string_view control);

    // --- firing hooks (game/weapons/FiringHooks.cpp) ---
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

    // --- firing view (game/weapons/FiringViewEntry.cpp) ---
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
    /// What a selection control's action does, for a gun picked any other way (a click or a tap
    /// on it in the 3D view): the banner hidden, one visit more, and the whole firing-view entry
    /// of gun `gunIndex` (0 to 16). False, with one error line, without the dispatcher.
    static bool PickIntoFiringView(int gunIndex);
    /// After a gun switch: the mode on the fire-mode button stays if the new gun has it, else it
    /// becomes the new gun's starting mode; the new gun's camera comes on.
    static void FitModeAndCameraToCurrentGun();

    /// The loading step.
    void Update() override;

    /// Loading progress, 0 to 100 (tests and the state dump read it).
    float Percentage() const { return percentage; }
    bool LoadStarted() const { return loadStarted; }

  private:
    engine::Routine SwitchScreen(std::string control);
    engine::Routine BeginLoading(std::string levelName);
    engine::Routine EndLoading();
    void RunAction(const ControlPress& press);

    std::shared_ptr<engine::SceneLoadOperation> async;
    bool loadStarted = false;
    float percentage = 0.0f;
    bool barMissingReported = false;
};

}  // namespace game
