#pragma once
// Runs the game binary for end-to-end tests: argument vector in, exit code and both streams out.
// No shell is involved, so arguments reach the program exactly as written.

#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  ///< -1 when the program could not be started or was killed
    std::string out;
    std::string err;
};

/// Runs `program` with `args`; gives up (and kills it) after `timeoutSeconds`.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         double timeoutSeconds = 120.0);

/// The gunsim binary under test (from $GUNSIM_BINARY).
std::string GameBinary();
/// A fresh, empty folder for one test's files, under the system's temporary folder.
std::string FreshFolder(const std::string& name);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

}  // namespace testsupport
