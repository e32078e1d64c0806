#include "content/Scenes.h"

#include "engine/SceneObject.h"
#include "game/screens/ScreenManager.h"
#include "game/state/ScreenList.h"

namespace content {

// The first scene: the splash and the loading panel on "Canvas", and the start-up component that
// survives every later scene load.
void BuildBootScene(engine::Scene& scene) {
    engine::SceneObject* canvas = scene.Create("Canvas");
    scene.Create(game::ScreenList::SPLASH, canvas);
    engine::SceneObject* loading = scene.Create(game::ScreenList::LOADING, canvas);
    loading->SetActive(false);

    engine::SceneObject* start = scene.Create("ScreenManager");
    auto* manager = start->AddComponent<game::ScreenManager>();
    manager->canvas = "Canvas";
    manager->splash = game::ScreenList::SPLASH;
    manager->trigger = game::ScreenList::LOADING;
    manager->lifeTime = 4.0f;
}

}  // namespace content
