#pragma once
// The game's scenes, built in code, and the resources they use.

#include <string_view>
#include <vector>

#include "engine/Resources.h"
#include "engine/Scene.h"

namespace content {

/// Registers every scene builder ("Boot", "GamePlay", demo scenes) and the shared resources.
void RegisterScenes(engine::SceneRegistry& registry);
/// Registers sprites and sounds by path; safe to call more than once.
void RegisterResources();

/// The scenes, one builder each.
void BuildBootScene(engine::Scene& scene);
/// The menus, the firing view and the heads-up display.
void BuildGamePlayScene(engine::Scene& scene);
struct GamePlayBuild;
/// The weapons' section of "GamePlay": cameras, gun rack and guns, the display's firing controls.
void BuildGamePlayWeapons(GamePlayBuild& build);
/// The demo of the ad components no flow calls ("AdsDemo").
void BuildAdsDemoScene(engine::Scene& scene);

/// Adds the ad manager, the store links and "Google" to a scene (the Boot scene).
void AddAdObjects(engine::Scene& scene);
/// Makes `name` whole as the scene a run starts with: "GamePlay" started without "Boot" gets the
/// objects "Boot" would have left it (ad manager, store links), once. "Boot" makes them itself and
/// the demo scenes carry their own.
void PrepareStartScene(engine::SceneRegistry& registry, std::string_view name);
/// The sounds a run that starts with `name` plays in its first frame ("Boot": the splash's), for
/// a host to make ahead on a thread of its own: a clip is a pure function of its kind, so who
/// makes it first changes nothing. Registers the resources first.
std::vector<const engine::AudioClip*> FirstSounds(std::string_view name);

}  // namespace content
