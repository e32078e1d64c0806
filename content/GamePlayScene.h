#pragma once
// The "GamePlay" scene in sections, one per canvas or panel. Each section adds its part to the
// scene being built; another room adds its own part (the gun rack, the heads-up display's
// controls) as one more section called from BuildGamePlayScene.

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectLayout.h"

namespace game {
class DynamicButtonClick;
}

namespace content {

/// What the sections share while the scene is built.
struct GamePlayBuild {
    engine::Scene& scene;
    /// The dispatcher on "ButtonHandler"; every control's press goes to it.
    game::DynamicButtonClick* dispatcher = nullptr;
    engine::SceneObject* backCanvas = nullptr;  ///< "BackCanvas", behind the 3D view
    engine::SceneObject* canvas = nullptr;      ///< "Canvas", in front of it
};

void BuildDispatcher(GamePlayBuild& build);
void BuildClickSound(GamePlayBuild& build);
void BuildBackCanvas(GamePlayBuild& build);
void BuildMainMenuPanel(GamePlayBuild& build);
void BuildSettingPanel(GamePlayBuild& build);
void BuildExitPanel(GamePlayBuild& build);
void BuildSelectWeaponPanel(GamePlayBuild& build);
/// The child of a selection card that shows its gun.
inline constexpr const char* SELECTION_PICTURE = "Picture";
/// Where the selection card of that column and row (top row 0) sits on its panel.
engine::UiAnchors SelectionCardLayout(int column, int row);
/// One selection card "Weapon" + (gunIndex + 1): the control with the gun's name in its "Text",
/// an empty "Detail" line and an empty picture (SELECTION_PICTURE) that the presentation section
/// fills with the kind and magazine and with the gun as its meshes show it.
void AddSelectionCard(GamePlayBuild& build, engine::SceneObject& panel, int gunIndex,
                      const engine::UiAnchors& layout);
void BuildGamePlayPanel(GamePlayBuild& build);
void BuildFrontCanvas(GamePlayBuild& build);
void BuildHudPanel(GamePlayBuild& build);
/// The back key's component.
void BuildBackKey(GamePlayBuild& build);
/// Last: its creation hook switches to the main menu, so the panels must exist by then.
void BuildScreenFlow(GamePlayBuild& build);

}  // namespace content
