#pragma once
// Which keys and pad buttons press which of the game's on-screen controls on the desktop.

#include "platform/InputBindings.h"

namespace app {

/// Space fires, R reloads; on a pad A fires, X reloads, the shoulders change the gun, B and Back
/// go back.
platform::InputBindings DesktopControlKeys();

}  // namespace app
