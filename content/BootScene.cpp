#include "content/Scenes.h"

#include "content/Logo.h"
#include "content/Presentation.h"
#include "content/UiBuild.h"
#include "content/assets/ControlLooks.h"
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

// The logo's emblem above the name: a sight's two rings, its cross hair with a gap at the centre
// and the dot it rests on, in the logo's ink over the menus' range backdrop.
void BuildSplashEmblem(engine::Scene& scene, engine::SceneObject& splash) {
    AddMenuBackdrop(scene, splash);
    engine::SceneObject* emblem = scene.Create("Emblem", &splash);
    emblem->AddComponent<engine::RectLayout>(
        engine::UiAnchors::At({0.5f, 0.5f}, {320.0f, 320.0f}, {0.0f, 130.0f}));
    struct Ring {
        const char* name;
        float diameter;
    };
    for (const Ring ring : {Ring{"OuterRing", 250.0f}, Ring{"InnerRing", 150.0f}}) {
        engine::SceneObject* object = scene.Create(ring.name, emblem);
        object->AddComponent<engine::RectLayout>(
            engine::UiAnchors::At({0.5f, 0.5f}, {ring.diameter, ring.diameter}));
        auto* image = object->AddComponent<engine::Image>();
        image->SetSprite(LOGO_RING_SPRITE);
        image->takesTouches = false;
    }
    // Four arms of the cross hair, from outside the outer ring to short of the centre.
    struct Arm {
        const char* name;
        glm::vec2 size;
        glm::vec2 offset;
    };
    constexpr Arm arms[] = {{"ArmLeft", {90.0f, 6.0f}, {-105.0f, 0.0f}},
                            {"ArmRight", {90.0f, 6.0f}, {105.0f, 0.0f}},
                            {"ArmUp", {6.0f, 90.0f}, {0.0f, 105.0f}},
                            {"ArmDown", {6.0f, 90.0f}, {0.0f, -105.0f}}};
    for (const Arm& arm : arms) {
        AddDecor(scene, *emblem, arm.name,
                 engine::UiAnchors::At({0.5f, 0.5f}, arm.size, arm.offset), LOGO_INK);
    }
    engine::SceneObject* dot = scene.Create("Dot", emblem);
    dot->AddComponent<engine::RectLayout>(engine::UiAnchors::At({0.5f, 0.5f}, {22.0f, 22.0f}));
    auto* image = dot->AddComponent<engine::Image>();
    image->SetSprite(LOGO_DOT_SPRITE);
    image->takesTouches = false;
}

// The first scene: the splash and the loading panel on "Canvas", the dispatcher whose frame step
// drives the loading panel, and the start-up component that survives every later scene load.
void BuildBootScene(engine::Scene& scene) {
    engine::SceneObject* canvas = AddCanvas(scene, "Canvas", 0);
    engine::SceneObject* splash =
        AddPanel(scene, canvas, game::ScreenList::SPLASH, LOGO_GROUND, true);
    BuildSplashEmblem(scene, *splash);
    AddLabel(scene, splash, "Title",
             engine::RectLayout::At({0.5f, 0.5f}, {900.0f, 110.0f}, {0.0f, -85.0f}), LOGO_TEXT, 88,
             LOGO_INK);
    AddLabel(scene, splash, "Tagline",
             engine::RectLayout::At({0.5f, 0.5f}, {900.0f, 36.0f}, {0.0f, -185.0f}),
             "GUN SIMULATOR", 24, {0.85f, 0.86f, 0.88f, 1.0f});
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
