#pragma once
// The two states of the heads-up display's firing controls, all children of "Canvas"/"HudPanel":
// the firing state shows the fire-mode button, the fire button's image and the round counter and
// hides the reload button; the reload state is the reverse.

namespace game {

/// False (one error line) when "Canvas", "HudPanel" or one of the four controls is missing; the
/// controls before the missing one have been switched.
bool ShowFiringState();
bool ShowReloadState();

}  // namespace game
