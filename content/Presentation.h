#pragma once
// The viewing and presentation parts of the scenes: the selection camera and the camera switch,
// the gun picks and the turntable, the splash logo, the main menu's ad call, the blinking hint,
// the "EMPTY" notice, and the developer keys when the run asks for them.

#include "engine/Scene.h"

namespace content {

struct GamePlayBuild;

/// Whether "GamePlay" carries the developer keys (the command line's --developer). Read when the
/// scene is built, which may be on a loading thread.
void SetDeveloperKeys(bool on);
bool DeveloperKeys();

/// The presentation section of "GamePlay"; after the weapons' section, which it builds on.
void BuildGamePlayPresentation(GamePlayBuild& build);
/// The splash logo of "Boot"; after the splash panel exists.
void BuildBootPresentation(engine::Scene& scene);

}  // namespace content
