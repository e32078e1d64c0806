#include "content/GamePlayScene.h"

#include "content/GunNames.h"
#include "content/Presentation.h"
#include "content/Scenes.h"
#include "content/UiBuild.h"
#include "content/assets/SoundSynth.h"
#include "engine/AudioSource.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/screens/Back.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/screens/ScreenManager.h"
#include "game/state/AudioList.h"
#include "game/state/ScreenList.h"
#include "game/weapons/HudPanel.h"

#include <string>
#include <string_view>

namespace content {

namespace {

using engine::RectLayout;

constexpr glm::vec4 MENU_BACKDROP{0.08f, 0.09f, 0.11f, 1.0f};
constexpr glm::vec4 TITLE_COLOUR{0.95f, 0.62f, 0.12f, 1.0f};
constexpr glm::vec4 LIGHT_TEXT{0.9f, 0.9f, 0.92f, 1.0f};
constexpr glm::vec2 MENU_BUTTON{360.0f, 78.0f};

glm::vec2 Centre() {
    return glm::vec2(0.5f);
}

}  // namespace

void BuildDispatcher(GamePlayBuild& build) {
    engine::SceneObject* handler = build.scene.Create("ButtonHandler");
    build.dispatcher = handler->AddComponent<game::DynamicButtonClick>();
}

void BuildClickSound(GamePlayBuild& build) {
    engine::SceneObject* click = build.scene.Create(game::AudioList::BUTTON_CLICK);
    click->AddComponent<engine::AudioSource>()->SetClip(
        engine::Resources::Get().LoadClip(CLICK_CLIP));
}

void BuildBackCanvas(GamePlayBuild& build) {
    build.backCanvas = AddCanvas(build.scene, "BackCanvas", -1);
    BuildMainMenuPanel(build);
    BuildSettingPanel(build);
    BuildExitPanel(build);
    BuildSelectWeaponPanel(build);
    BuildGamePlayPanel(build);
}

void BuildMainMenuPanel(GamePlayBuild& build) {
    engine::Scene& scene = build.scene;
    engine::SceneObject* panel =
        AddPanel(scene, build.backCanvas, game::ScreenList::MAIN_MENU, MENU_BACKDROP, true);
    AddLabel(scene, panel, "Title", RectLayout::At({0.5f, 1.0f}, {900.0f, 110.0f}, {0.0f, -110.0f}),
             "GUNSIM", 72, TITLE_COLOUR);
    struct Row {
        const char* name;
        const char* label;
    };
    constexpr Row rows[] = {{"WeaponaryButton", "WEAPONS"},
                            {"SettingButton", "SETTINGS"},
                            {"RateButton", "RATE US"},
                            {"MoreButton", "MORE GAMES"},
                            {"ExitButton", "EXIT"}};
    float y = 110.0f;
    for (const Row& row : rows) {
        AddControl(scene, panel, row.name, RectLayout::At(Centre(), MENU_BUTTON, {0.0f, y}),
                   build.dispatcher, row.label);
        y -= 96.0f;
    }
}

void BuildSettingPanel(GamePlayBuild& build) {
    engine::Scene& scene = build.scene;
    engine::SceneObject* panel =
        AddPanel(scene, build.backCanvas, game::ScreenList::SETTING, MENU_BACKDROP);
    AddLabel(scene, panel, "Title", RectLayout::At({0.5f, 1.0f}, {900.0f, 100.0f}, {0.0f, -100.0f}),
             "SETTINGS", 60, TITLE_COLOUR);
    struct Row {
        const char* name;
        const char* caption;
        float y;
    };
    constexpr Row rows[] = {{"VibrationButton", "Vibration", 60.0f},
                            {"ShellNoiseButton", "Shell Noise", -50.0f}};
    for (const Row& row : rows) {
        AddLabel(scene, panel, std::string(row.name) + "Caption",
                 RectLayout::At(Centre(), {360.0f, 78.0f}, {-170.0f, row.y}), row.caption, 34,
                 LIGHT_TEXT);
        // Both settings start on; the label is the one the dispatcher rewrites on each toggle.
        engine::SceneObject* toggle = AddControl(
            scene, panel, row.name, RectLayout::At(Centre(), {200.0f, 78.0f}, {170.0f, row.y}),
            build.dispatcher, "On");
        toggle->GetComponent<engine::Image>()->SetSprite(std::string("Texture/") + row.name + "On");
    }
    AddControl(scene, panel, "BackButton",
               RectLayout::At({0.0f, 1.0f}, {200.0f, 70.0f}, {130.0f, -60.0f}), build.dispatcher,
               "BACK");
}

void BuildExitPanel(GamePlayBuild& build) {
    engine::Scene& scene = build.scene;
    engine::SceneObject* panel =
        AddPanel(scene, build.backCanvas, game::ScreenList::EXIT, MENU_BACKDROP);
    AddLabel(scene, panel, "Question", RectLayout::At(Centre(), {900.0f, 100.0f}, {0.0f, 90.0f}),
             "Do you want to quit?", 44, LIGHT_TEXT);
    AddControl(scene, panel, "YesButton",
               RectLayout::At(Centre(), {240.0f, 78.0f}, {-150.0f, -40.0f}), build.dispatcher,
               "YES");
    AddControl(scene, panel, "NoButton",
               RectLayout::At(Centre(), {240.0f, 78.0f}, {150.0f, -40.0f}), build.dispatcher, "NO");
}

void BuildSelectWeaponPanel(GamePlayBuild& build) {
    engine::Scene& scene = build.scene;
    // Dark but see-through at the top: the gun on show turns in the 3D view above the list.
    engine::SceneObject* panel =
        AddPanel(scene, build.backCanvas, game::ScreenList::SELECT_WEAPON, MENU_BACKDROP);
    AddControl(scene, panel, "BackButton",
               RectLayout::At({0.0f, 1.0f}, {200.0f, 70.0f}, {130.0f, -60.0f}), build.dispatcher,
               "BACK");
    // Three rows of six along the bottom third, left to right, top row first.
    constexpr int COLUMNS = 6;
    constexpr glm::vec2 CELL{200.0f, 64.0f};
    constexpr float GAP = 10.0f;
    for (size_t i = 0; i < GUN_NAMES.size(); ++i) {
        const int column = static_cast<int>(i) % COLUMNS;
        const int row = static_cast<int>(i) / COLUMNS;
        const float x = (static_cast<float>(column) - (COLUMNS - 1) * 0.5f) * (CELL.x + GAP);
        const float y = 40.0f + (2.0f - static_cast<float>(row)) * (CELL.y + GAP);
        engine::UiAnchors layout = RectLayout::At({0.5f, 0.0f}, CELL, {x, y + CELL.y * 0.5f});
        engine::SceneObject* control = AddControl(scene, panel, "Weapon" + std::to_string(i + 1),
                                                  layout, build.dispatcher, GUN_NAMES[i]);
        // The longest names get a size smaller so that they stay inside their control.
        engine::SceneObject* text = control->FindChild("Text");
        if (auto* label = text != nullptr ? text->GetComponent<engine::Text>() : nullptr) {
            label->fontSize = std::string_view(GUN_NAMES[i]).size() > 18 ? 16 : 18;
        }
    }
}

void BuildGamePlayPanel(GamePlayBuild& build) {
    // The firing view's backdrop: a range wall behind the gun.
    AddPanel(build.scene, build.backCanvas, game::ScreenList::GAMEPLAY, {0.2f, 0.22f, 0.25f, 1.0f});
}

void BuildFrontCanvas(GamePlayBuild& build) {
    build.canvas = AddCanvas(build.scene, "Canvas", 0);
    BuildHudPanel(build);
}

void BuildHudPanel(GamePlayBuild& build) {
    // Transparent: the firing view shows through; the display's controls are added by their room.
    engine::SceneObject* hud =
        AddPanel(build.scene, build.canvas, game::ScreenList::HUD, glm::vec4(0.0f));
    hud->AddComponent<game::HudPanel>();
}

void BuildBackKey(GamePlayBuild& build) {
    build.scene.Create("Back")->AddComponent<game::Back>();
}

void BuildScreenFlow(GamePlayBuild& build) {
    engine::SceneObject* flow = build.scene.Create("ScreenManager");
    auto* manager = flow->AddComponent<game::ScreenManager>();
    manager->canvas = "BackCanvas";
    manager->trigger = game::ScreenList::MAIN_MENU;
    // The run's first ScreenManager shows the splash; started here directly, the menu is up.
    manager->isSplash = false;
}

void BuildGamePlayScene(engine::Scene& scene) {
    GamePlayBuild build{scene};
    BuildDispatcher(build);
    BuildClickSound(build);
    BuildBackCanvas(build);
    BuildFrontCanvas(build);
    BuildGamePlayWeapons(build);
    BuildGamePlayPresentation(build);
    BuildBackKey(build);
    BuildScreenFlow(build);
}

}  // namespace content
