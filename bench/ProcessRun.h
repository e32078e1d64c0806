#pragma once
// Running the game binary as a measured child process.

#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    bool ok = false;
    int status = -1;  ///< the raw wait status
    double seconds = 0.0;
    double peakMegabytes = 0.0;
};

/// Runs the game with those arguments; its stderr goes to `errPath` when one is given.
ChildRun RunGame(const std::vector<std::string>& gameArgs, const std::string& errPath = "");
/// The same for another program (the minimal SDL2/OpenGL one the game is set against).
ChildRun RunProgram(const std::string& program, const std::vector<std::string>& programArgs,
                    const std::string& errPath = "");
/// "exit status 3", "killed by signal 11".
std::string Why(const ChildRun& run);

/// The measuring wrapper: `gunsim_bench --spawn-child ERRFILE PROGRAM ARGS...` prints the
/// child's wall seconds, peak resident kilobytes and wait status.
int SpawnChildMain(int argc, char** argv);
/// A folder of this process's own under /tmp for replays, dumps and captured output.
std::string ScratchDir();
/// This executable, for starting the wrapper.
std::string SelfPath();

}  // namespace bench
