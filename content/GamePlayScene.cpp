#include "content/GamePlayScene.h"

#include "content/GunNames.h"
#include "content/Presentation.h"
#include "content/Scenes.h"
#include "content/UiBuild.h"
#include "content/assets/SoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/presentation/Showcase.h"
#include "game/screens/Back.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SoundKeys.h"
#include "game/state/MasterVolume.h"
#include "game/state/AudioList.h"
#include "game/state/GameStatus.h"
#include "game/state/ScreenList.h"
#include "game/weapons/HudPanel.h"

#include <glm/common.hpp>

#include <string>
#include <string_view>

namespace content {

namespace {

using engine::RectLayout;

constexpr glm::vec4 MENU_BACKDROP{0.08f, 0.09f, 0.11f, 1.0f};
constexpr glm::vec4 TITLE_COLOUR{0.95f, 0.62f, 0.12f, 1.0f};
constexpr glm::vec4 LIGHT_TEXT{0.9f, 0.9f, 0.92f, 1.0f};

// The selection cards: a picture of the gun, its name, its kind and magazine.
constexpr int SELECTION_COLUMNS = 6;
constexpr int SELECTION_ROWS = 3;
constexpr glm::vec2 SELECTION_CARD{0.0f, 104.0f};  // the width is a share of the screen's
constexpr float SELECTION_GAP = 10.0f;
constexpr float SELECTION_MARGIN = 20.0f;
constexpr float SELECTION_BOTTOM = 16.0f;

glm::vec2 Centre() {
    return glm::vec2(0.5f);
}

/// Insets of a free area from its panel's sides, reference pixels.
struct Insets {
    float left, right, top, bottom;
};

// The free area a menu panel leaves the turning gun (the presentation frames the gun in it).
void AddShowcaseArea(engine::Scene& scene, engine::SceneObject& panel, Insets insets) {
    engine::SceneObject* area = scene.Create(game::Showcase::AREA, &panel);
    engine::UiAnchors layout = engine::UiAnchors::Stretch();
    layout.size = {-(insets.left + insets.right), -(insets.top + insets.bottom)};
    layout.position = {(insets.left - insets.right) * 0.5f, (insets.bottom - insets.top) * 0.5f};
    area->AddComponent<RectLayout>(layout);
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
    AddMenuBackdrop(scene, *panel);
    // The menu is a column on the left; the gun turns in the free area to its right.
    constexpr float COLUMN_X = 250.0f;
    AddLabel(scene, panel, "Title",
             RectLayout::At({0.0f, 1.0f}, {440.0f, 100.0f}, {COLUMN_X, -90.0f}), "GUNSIM", 76,
             TITLE_COLOUR);
    AddLabel(scene, panel, "Tagline",
             RectLayout::At({0.0f, 1.0f}, {440.0f, 30.0f}, {COLUMN_X, -150.0f}), "GUN SIMULATOR",
             20, LIGHT_TEXT);
    struct Row {
        const char* name;
        const char* label;
    };
    constexpr Row rows[] = {{"WeaponaryButton", "WEAPONS"},
                            {"SettingButton", "SETTINGS"},
                            {"RateButton", "RATE US"},
                            {"MoreButton", "MORE GAMES"},
                            {"ExitButton", "EXIT"}};
    float y = 130.0f;
    for (const Row& row : rows) {
        AddControl(scene, panel, row.name,
                   RectLayout::At({0.0f, 0.5f}, {360.0f, 74.0f}, {COLUMN_X, y}), build.dispatcher,
                   row.label);
        y -= 90.0f;
    }
    AddShowcaseArea(scene, *panel, {COLUMN_X + 230.0f, 40.0f, 50.0f, 50.0f});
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
        bool on;
    };
    const Row rows[] = {{"VibrationButton", "Vibration", 60.0f, game::GameStatus::Vibration},
                        {"ShellNoiseButton", "Shell Noise", -50.0f, game::GameStatus::ShellNoise}};
    for (const Row& row : rows) {
        AddLabel(scene, panel, std::string(row.name) + "Caption",
                 RectLayout::At(Centre(), {360.0f, 78.0f}, {-170.0f, row.y}), row.caption, 34,
                 LIGHT_TEXT);
        // Each switch shows the value in force (on at a first start, else as the player left it);
        // the label is the one the dispatcher rewrites on each toggle.
        engine::SceneObject* toggle = AddControl(
            scene, panel, row.name, RectLayout::At(Centre(), {200.0f, 78.0f}, {170.0f, row.y}),
            build.dispatcher, row.on ? "On" : "Off");
        toggle->GetComponent<engine::Image>()->SetSprite(std::string("Texture/") + row.name +
                                                         (row.on ? "On" : "Off"));
    }
    // The master volume beside the two toggles: down, the level, up, and the mute.
    constexpr float VOLUME_ROW = -160.0f;
    AddLabel(scene, panel, "VolumeCaption",
             RectLayout::At(Centre(), {360.0f, 78.0f}, {-170.0f, VOLUME_ROW}), "Volume", 34,
             LIGHT_TEXT);
    AddControl(scene, panel, "VolumeDownButton",
               RectLayout::At(Centre(), {78.0f, 78.0f}, {50.0f, VOLUME_ROW}), build.dispatcher);
    AddLabel(scene, panel, "VolumeValue",
             RectLayout::At(Centre(), {120.0f, 78.0f}, {150.0f, VOLUME_ROW}),
             game::MasterVolume::Label(), 30, LIGHT_TEXT);
    AddControl(scene, panel, "VolumeUpButton",
               RectLayout::At(Centre(), {78.0f, 78.0f}, {250.0f, VOLUME_ROW}), build.dispatcher);
    AddControl(scene, panel, "MuteButton",
               RectLayout::At(Centre(), {150.0f, 78.0f}, {390.0f, VOLUME_ROW}), build.dispatcher,
               game::MasterVolume::Muted() ? "Unmute" : "Mute");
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
    engine::SceneObject* panel =
        AddPanel(scene, build.backCanvas, game::ScreenList::SELECT_WEAPON, MENU_BACKDROP);
    AddMenuBackdrop(scene, *panel);
    AddControl(scene, panel, "BackButton",
               RectLayout::At({0.0f, 1.0f}, {200.0f, 70.0f}, {130.0f, -60.0f}), build.dispatcher,
               "BACK");
    // Between the top row (BACK, the hint) and the cards.
    AddShowcaseArea(scene, *panel,
                    {40.0f, 40.0f, 100.0f,
                     SELECTION_BOTTOM + SELECTION_ROWS * (SELECTION_CARD.y + SELECTION_GAP)});
    // Three rows of six cards along the bottom, left to right, top row first. The columns share
    // the width of whatever screen there is (4:3 to 19.5:9), so the cards narrow with it rather
    // than running off its sides; the rows keep their height, above the band an ad may take.
    for (size_t i = 0; i < GUN_NAMES.size(); ++i) {
        const int column = static_cast<int>(i) % SELECTION_COLUMNS;
        const int row = static_cast<int>(i) / SELECTION_COLUMNS;
        AddSelectionCard(build, *panel, static_cast<int>(i), SelectionCardLayout(column, row));
    }
}

engine::UiAnchors SelectionCardLayout(int column, int row) {
    const float n = static_cast<float>(SELECTION_COLUMNS);
    const float c = static_cast<float>(column);
    engine::UiAnchors layout;
    layout.anchorMin = {c / n, 0.0f};
    layout.anchorMax = {(c + 1.0f) / n, 0.0f};
    // A column's share of the width less the margins at the screen's sides and the gap.
    layout.size = {-(2.0f * SELECTION_MARGIN / n + SELECTION_GAP), SELECTION_CARD.y};
    const float y = SELECTION_BOTTOM + static_cast<float>(SELECTION_ROWS - 1 - row) *
                                           (SELECTION_CARD.y + SELECTION_GAP);
    layout.position = {SELECTION_MARGIN * (1.0f - 2.0f * (c + 0.5f) / n),
                       y + SELECTION_CARD.y * 0.5f};
    return layout;
}

void AddSelectionCard(GamePlayBuild& build, engine::SceneObject& panel, int gunIndex,
                      const engine::UiAnchors& layout) {
    engine::Scene& scene = build.scene;
    const std::string_view name = GUN_NAMES[static_cast<size_t>(gunIndex)];
    engine::SceneObject* control = AddControl(
        scene, &panel, "Weapon" + std::to_string(gunIndex + 1), layout, build.dispatcher, name);
    // The name under the picture, the kind and magazine under the name. The longest names take a
    // smaller size so that they stay inside the narrowest card (a 4:3 screen's).
    if (engine::SceneObject* text = control->FindChild("Text")) {
        if (auto* placed = text->GetComponent<RectLayout>()) {
            *static_cast<engine::UiAnchors*>(placed) =
                RectLayout::At({0.5f, 0.0f}, {-8.0f, 24.0f}, {0.0f, 34.0f});
            placed->anchorMin.x = 0.0f;
            placed->anchorMax.x = 1.0f;
        }
        if (auto* label = text->GetComponent<engine::Text>())
            label->fontSize = name.size() > 16 ? 13 : (name.size() > 12 ? 15 : 17);
    }
    engine::UiAnchors detail = RectLayout::At({0.5f, 0.0f}, {-8.0f, 18.0f}, {0.0f, 13.0f});
    detail.anchorMin.x = 0.0f;
    detail.anchorMax.x = 1.0f;
    AddLabel(scene, control, "Detail", detail, "", 12, {0.18f, 0.13f, 0.06f, 1.0f});
    // Above the name, the gun itself; the presentation gives it the picture once the guns exist.
    engine::SceneObject* picture = scene.Create(SELECTION_PICTURE, control);
    engine::UiAnchors pictureLayout = RectLayout::At({0.5f, 0.0f}, {-10.0f, 54.0f}, {0.0f, 74.0f});
    pictureLayout.anchorMin.x = 0.0f;
    pictureLayout.anchorMax.x = 1.0f;
    picture->AddComponent<RectLayout>(pictureLayout);
    picture->AddComponent<engine::RawImage>();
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
    build.scene.Create("SoundKeys")->AddComponent<game::SoundKeys>();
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
