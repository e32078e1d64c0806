#pragma once
// Ending the process once a run has written everything it owes: what is left (the graphics
// driver's state, the window, the audio thread, the heap) is the operating system's to reclaim,
// and tearing it down by hand cost the offscreen run a quarter of its time.

namespace app {

/// False in a sanitizer build, whose checks watch the teardown and run at exit: there every
/// run tears down in full.
bool QuickExitAllowed();

/// Flushes every C stream and ends the process with `code` at once, without destructors or
/// exit handlers. A stream that cannot be flushed turns a success into OUTPUT_FAILED_EXIT_CODE.
/// Only for after every file the run writes is closed.
[[noreturn]] void QuickExit(int code);

}  // namespace app
