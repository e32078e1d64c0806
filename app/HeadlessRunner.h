#pragma once
// Runs the game without a window: fixed frame time, seeded, scripted by a replay. The same options
// give the same log, byte for byte.

#include <cstdint>
#include <string>

#include "app/Options.h"

namespace app {

/// Frames a run of `seconds` at frame time `dt` takes: the first frame whose end reaches it.
int64_t FramesFor(double seconds, double dt);

/// Runs the game headless and returns the process exit code: 0 done, 2 bad input (message on
/// stderr), 3 a replay's wait for a panel or a control failed.
int RunHeadless(const Options& options);

}  // namespace app
