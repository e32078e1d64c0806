#pragma once
// Runs the game on the desktop platform: in a window with the clock's frame time, or offscreen
// (no display) with the fixed frame time of a headless run, so its pictures are repeatable.

#include <string>

#include "app/Options.h"

namespace app {

/// Exit code when no window or no OpenGL 3.3 context can be had.
inline constexpr int NO_DISPLAY_EXIT_CODE = 4;

/// Runs the game with the SDL platform; exit codes as RunHeadless, or NO_DISPLAY_EXIT_CODE.
int RunWindow(const Options& options);

}  // namespace app
