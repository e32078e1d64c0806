#pragma once
// The weapons' keys of the state dump: the current gun, the fire mode, the viewing camera, the
// round counter, the firing controls of the heads-up display, the round icons drawn, live casings.

namespace app {

/// Adds "gun", "mode", "camera", "counter", "hud", "icons" and "casings"; safe to call again.
void AddWeaponsStateSection();

}  // namespace app
