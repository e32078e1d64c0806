#include "content/Scenes.h"

namespace content {

void RegisterScenes(engine::SceneRegistry& registry) {
    RegisterResources();
    registry.Register("Boot", BuildBootScene);
}

void RegisterResources() {}

}  // namespace content
