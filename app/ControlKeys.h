#pragma once
// Which keys and pad buttons press which of the game's on-screen controls on the desktop.

#include "platform/InputBindings.h"

namespace app {

/// Space fires, R reloads, E changes the fire mode, A and D turn the gun while held, ] and [ (or
/// Page Down and Page Up, or the mouse wheel) change the gun; on a pad A fires, X reloads, the
/// shoulders change the gun, B and Back go back.
platform::InputBindings DesktopControlKeys();

}  // namespace app
