#pragma once
// Runs the game on the desktop platform: in a window with the clock's frame time, or offscreen
// (no display) with the fixed frame time of a headless run, so its pictures are repeatable.

#include <string>

#include "app/Options.h"

namespace app {

/// Exit code of the window mode on a machine with no display (SDL fell back to a driver that
/// shows nothing): the player is pointed at --offscreen.
inline constexpr int NO_DISPLAY_EXIT_CODE = 6;
/// Exit code when no window or no OpenGL 3.3 context can be had (offscreen too).
inline constexpr int WINDOW_FAILED_EXIT_CODE = 7;
/// The frame cap of a window whose display does not tell its refresh rate.
inline constexpr int DEFAULT_FPS = 60;

/// Runs the game with the SDL platform; exit codes as RunHeadless, NO_DISPLAY_EXIT_CODE or
/// WINDOW_FAILED_EXIT_CODE.
int RunWindow(const Options& options);

}  // namespace app
