#include "content/Scenes.h"

#include "content/Logo.h"
#include "content/Presentation.h"
#include "content/UiBuild.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SoundKeys.h"
#include "game/state/ScreenList.h"

namespace content {

namespace {

// The loading panel: a caption and a bar whose "Value" the dispatcher fills while "GamePlay" loads.
void BuildLoadingPanel(engine::Scene& scene, engine::SceneObject* canvas) {
    engine::SceneObject* loading =
        AddPanel(scene, canvas, game::ScreenList::LOADING, {0.06f, 0.07f, 0.09f, 1.0f});
    AddLabel(scene, loading, "Caption",
             engine::RectLayout::At({0.5f, 0.5f}, {800.0f, 80.0f}, {0.0f, 40.0f}), "LOADING", 44,
             {0.9f, 0.9f, 0.92f, 1.0f});

    engine::SceneObject* holder = scene.Create("LoadingBarHolder", loading);
    holder->AddComponent<engine::RectLayout>(
        engine::UiAnchors::At({0.5f, 0.5f}, {720.0f, 36.0f}, {0.0f, -50.0f}));
    auto* track = holder->AddComponent<engine::Image>();
    track->color = {0.2f, 0.22f, 0.26f, 1.0f};
    track->takesTouches = false;

    engine::SceneObject* value = scene.Create("Value", holder);
    value->AddComponent<engine::RectLayout>(engine::UiAnchors::Stretch());
    auto* bar = value->AddComponent<engine::Image>();
    bar->color = {0.95f, 0.62f, 0.12f, 1.0f};
    bar->type = engine::ImageType::Filled;
    bar->fillAmount = 0.0f;
    bar->takesTouches = false;
}

}  // namespace

// The first scene: the splash and the loading panel on "Canvas", the dispatcher whose frame step
// drives the loading panel, and the start-up component that survives every later scene load.
void BuildBootScene(engine::Scene& scene) {
    engine::SceneObject* canvas = AddCanvas(scene, "Canvas", 0);
    engine::SceneObject* splash =
        AddPanel(scene, canvas, game::ScreenList::SPLASH, LOGO_GROUND, true);
    AddLabel(scene, splash, "Title", engine::RectLayout::At({0.5f, 0.5f}, {900.0f, 120.0f}),
             LOGO_TEXT, 80, LOGO_INK);
    BuildLoadingPanel(scene, canvas);
    BuildBootPresentation(scene);

    scene.Create("ButtonHandler")->AddComponent<game::DynamicButtonClick>();
    // The kept master volume is the splash sound's already.
    scene.Create("SoundKeys")->AddComponent<game::SoundKeys>();

    engine::SceneObject* start = scene.Create("ScreenManager");
    auto* manager = start->AddComponent<game::ScreenManager>();
    manager->canvas = "Canvas";
    manager->splash = game::ScreenList::SPLASH;
    manager->trigger = game::ScreenList::LOADING;
    manager->lifeTime = 4.0f;
    AddAdObjects(scene);
}

}  // namespace content
