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
    /// From spawn to the first line on stderr that begins with the mark asked for; negative when
    /// none was asked for or none came.
    double markSeconds = -1.0;
};

/// Runs the game with those arguments; its stderr goes to `errPath` when one is given.
ChildRun RunGame(const std::vector<std::string>& gameArgs, const std::string& errPath = "");
/// The same for another program (the minimal SDL2/OpenGL one the game is set against). With a
/// `mark`, the program's stderr is read as it comes and the time its first line beginning with
/// `mark` arrived is kept too (the stderr file then gets every line all the same).
ChildRun RunProgram(const std::string& program, const std::vector<std::string>& programArgs,
                    const std::string& errPath = "", const std::string& mark = "");
/// "exit status 3", "killed by signal 11".
std::string Why(const ChildRun& run);

/// The measuring wrapper: `gunsim_bench --spawn-child ERRFILE MARK PROGRAM ARGS...` prints the
/// child's wall seconds, peak resident kilobytes, wait status and the seconds to its first stderr
/// line beginning with MARK ("-": none watched; -1 when none came).
int SpawnChildMain(int argc, char** argv);
/// A folder of this process's own under /tmp for replays, dumps and captured output.
std::string ScratchDir();
/// This executable, for starting the wrapper.
std::string SelfPath();

}  // namespace bench
