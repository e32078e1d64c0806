#pragma once
// The control dispatcher on "ButtonHandler". Every control's press calls Click with the control's
// own name: the press routine gives the control its pressed look and the click sound, sets the
// time scale back to 1, blocks the control for two frames and then runs the action that the name
// selects (one row per name in the table in DynamicButtonClick.cpp). Its frame step also drives the
// loading panel: while "LoadingPanel" is shown it loads "GamePlay" in the background and fills the
// bar "Value" at a random pace, letting the new scene take over once the bar is full. The gun
// holder, the cameras and the firing view's own steps are its firing half, game/weapons/FiringView.

#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "game/weapons/FiringView.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

/// What an action of the table gets: the control (active, found anew in this frame) and the two
/// looks loaded at the press (either may be null when the resource is missing).
struct ControlPress {
    std::string control;
    engine::SceneObject* object = nullptr;
    const engine::Sprite* onButton = nullptr;
    const engine::Sprite* offButton = nullptr;
};

class DynamicButtonClick final : public FiringView {
  public:
    /// Press-timing values the scene may set; the press handling does not depend on them.
    float delayAnimation = 0.5f;
    float delayAction = 0.5f;
    /// The scene loaded behind the loading panel.
    static constexpr const char* LOADING_SCENE = "GamePlay";

    /// Starts the press routine for `control` and returns at once.
    void Click(std::string control);

    /// True for the controls whose press plays the click sound.
    static bool PlaysClick(std::string_view control);

    /// What a selection control's action does, for a gun picked any other way (a click or a tap
    /// on it in the 3D view): the banner hidden, one visit more, and the whole firing-view entry
    /// of gun `gunIndex` (0 to 16). False, with one error line, without the dispatcher.
    static bool PickIntoFiringView(int gunIndex);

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
