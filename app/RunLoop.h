#pragma once
// The loop every mode runs (RunGame): the log, the replay, the ads, the world and its scenes, the
// frames and the state dump, with a backend for what differs between headless, offscreen and the
// window. Headless: fixed frame time, seeded, scripted by a replay; the same options give the same
// log, byte for byte.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class Input;
class Platform;
class World;
}  // namespace engine
namespace platform {
struct PlatformRecord;
}

namespace app {

/// Frames a run of `seconds` at frame time `dt` takes: the first frame whose end reaches it.
int64_t FramesFor(double seconds, double dt);

/// Runs the game headless and returns the process exit code: 0 done, 2 bad input (message on
/// stderr), 3 a replay's wait for a panel or a control failed, 4 a monkey run found a broken
/// invariant (the first one on stderr), OUTPUT_FAILED_EXIT_CODE an asked-for output could not be
/// written, 128 + N stopped by signal N (SIGINT, SIGTERM, SIGHUP) after writing its outputs.
int RunHeadless(const Options& options);

/// What a backend brings to the run loop that every mode shares (headless, offscreen, window).
struct RunBackend {
    engine::Platform* device = nullptr;
    /// What the device was asked to do, for the state dump.
    std::function<const platform::PlatformRecord&()> record;
    /// Device events into this frame's input, before the replay's commands; may be empty.
    std::function<void(engine::World&, engine::Input&)> pollInput;
    /// Real duration of the frame about to run; empty: the fixed --dt.
    std::function<double()> frameSeconds;
    /// The replay's `shot NAME`; empty: the command fails with a reason.
    std::function<bool(const std::string&, std::string&)> shot;
    /// The replay's `geometry NAME`; empty: the command fails with a reason.
    std::function<bool(const std::string&, std::string&)> geometry;
    /// The replay's `away SECONDS`; empty: the command fails with a reason.
    std::function<void(double)> away;
    /// After each frame: the first output (a picture) that could not be written, as a message
    /// that names the file and why; empty while all is well. A loss ends the run with
    /// OUTPUT_FAILED_EXIT_CODE.
    std::function<std::string()> outputFailure;
    /// Called after each frame; false ends the run (the window was closed).
    std::function<bool()> afterFrame;
    /// Background scene builds join at a fixed frame (repeatable runs).
    bool deterministic = true;
    /// Without a replay or a limit the run ends by itself after a while (no one to close it).
    bool endsByItself = true;
};

/// The shared run loop: log, replay, ads, world, scenes, frames, state dump. Exit codes as
/// RunHeadless.
int RunGame(const Options& options, RunBackend& backend);

/// RunGame taken apart, for a host whose frames are driven from outside (a browser calls back
/// once a frame and must get its event loop back in between).
class GameRun {
  public:
    /// `backend` must outlive the run.
    GameRun(const Options& options, RunBackend& backend);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// Log, replay, ads, world and the first scene; false, with the exit code, when the run
    /// cannot start (the reason is on stderr).
    bool Start(int& exitCode);
    /// Runs one frame; false once the run is over.
    bool Frame();
    /// Writes the state dump if asked for (after a run that started), ends the world and closes
    /// the log; the exit code. Call it after a failed Start too.
    int Finish();
    /// The state dump as it stands now.
    std::string StateNow() const;
    /// The running world; null before Start and after Finish.
    const engine::World* WorldNow() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace app
