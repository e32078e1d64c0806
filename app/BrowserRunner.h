#pragma once
// Runs the game in a browser page: the SDL platform on WebGL 2 and Web Audio, one frame each time
// the browser asks for one, so that the page keeps its own event loop (touches, resizes, sound).

#include "app/Options.h"

namespace app {

/// Starts the game and hands the frames to the browser; returns at once with 0 when it started
/// (the page then runs it), else with the exit code of a run that could not start.
int RunBrowser(const Options& options);

}  // namespace app
