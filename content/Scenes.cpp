#include "content/Scenes.h"

#include "content/assets/ContentAssets.h"

namespace content {

void RegisterScenes(engine::SceneRegistry& registry) {
    RegisterResources();
    registry.Register("Boot", BuildBootScene);
    registry.Register("GamePlay", BuildGamePlayScene);
    registry.Register("AdsDemo", BuildAdsDemoScene);
}

void RegisterResources() {
    RegisterGeneratedAssets();
}

}  // namespace content
