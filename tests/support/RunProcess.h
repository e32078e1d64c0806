#pragma once
// Runs the game binary for end-to-end tests: argument vector in, exit code and both streams out.
// No shell is involved, so arguments reach the program exactly as written.

#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  ///< -1 when the program could not be started or was killed
    int killedBy = 0;   ///< the signal that ended it, when one did
    std::string out;
    std::string err;
};

/// What the program's surroundings do to it.
struct ProcessFaults {
    /// Largest file the program may write (RLIMIT_FSIZE), in bytes; SIGXFSZ is ignored, so a write
    /// past it fails with EFBIG as on a full disk. Negative: no limit.
    long long fileSizeLimit = -1;
    /// Standard output goes to this file or device ("/dev/full") instead of being read.
    std::string stdoutPath;
    /// Standard output is closed when the program starts.
    bool closeStdout = false;
    /// A root run drops to this user and group first (0: stays who it is).
    unsigned runAs = 0;
    /// This signal is sent once standard output holds `signalWhenOut`.
    int signal = 0;
    std::string signalWhenOut;
};

/// Runs `program` with `args`; gives up (and kills it) after `timeoutSeconds`.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         double timeoutSeconds = 120.0);
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessFaults& faults, double timeoutSeconds = 120.0);

/// The gunsim binary under test (from $GUNSIM_BINARY).
std::string GameBinary();
/// A fresh, empty folder for one test's files, under the system's temporary folder.
std::string FreshFolder(const std::string& name);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

}  // namespace testsupport
