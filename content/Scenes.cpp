/*
 * Fills the scene registry with the builders, after the resources they use, and adjusts the start
 * scene when a run skips "Boot". RegisterScenes has to run before PrepareStartScene, which looks
 * the builder up by name and leaves an unknown name alone.
 */
#include "content/Scenes.h"

#include <atomic>
#include <memory>

#include "content/assets/ContentAssets.h"
#include "content/assets/SoundSynth.h"

namespace content {

void RegisterScenes(engine::SceneRegistry& registry) {
    RegisterResources();
    registry.Register("Boot", BuildBootScene);
    registry.Register("GamePlay", BuildGamePlayScene);
    registry.Register("AdsDemo", BuildAdsDemoScene);
}

void PrepareStartScene(engine::SceneRegistry& registry, std::string_view name) {
    if (name != "GamePlay") return;
    engine::SceneBuilder build = registry.Find(name);
    if (!build) return;
    // Only the first build: a later load finds the survivors of this one in place.
    auto first = std::make_shared<std::atomic<bool>>(true);
    // Replaces the entry of the same name with a wrapper that owns a copy of the plain builder.
    // Copies of the wrapper share one flag, and exchange lets a single build see it true, so the
    // ad objects are added once.
    registry.Register(std::string(name), [build, first](engine::Scene& scene) {
        build(scene);
        if (first->exchange(false)) AddAdObjects(scene);
    });
}

std::vector<const engine::AudioClip*> FirstSounds(std::string_view name) {
    RegisterResources();
    if (name != "Boot") return {};
    const engine::AudioClip* splash = engine::Resources::Get().LoadClip(SPLASH_CLIP);
    // A clip that fails to load gives an empty list, so the host gets no null entries.
    if (splash == nullptr) return {};
    return {splash};
}

void RegisterResources() {
    RegisterGeneratedAssets();
}

}  // namespace content
