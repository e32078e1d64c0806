#pragma once
// The game's scenes, built in code, and the resources they use.

#include "engine/Scene.h"

namespace content {

/// Registers every scene builder ("Boot", "GamePlay", demo scenes) and the shared resources.
void RegisterScenes(engine::SceneRegistry& registry);
/// Registers sprites and sounds by path; safe to call more than once.
void RegisterResources();

/// The scenes, one builder each.
void BuildBootScene(engine::Scene& scene);

}  // namespace content
