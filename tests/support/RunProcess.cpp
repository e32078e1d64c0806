/*
 * Starts a program with fork and execv, with its output streams on pipes, and gathers both until
 * they close or the deadline passes. The faults are applied in the child between fork and exec, so
 * the test process itself is untouched. The parent then reads both pipes in one poll loop, since
 * draining one alone could leave the child blocked on the other once it is full. The child is
 * reaped last and its wait status fills the result. The remaining helpers find the binary and
 * handle test files.
 */
#include "tests/support/RunProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         double timeoutSeconds) {
    // Default faults change nothing: no limit, no redirection, no signal.
    return RunProcess(program, args, ProcessFaults{}, timeoutSeconds);
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessFaults& faults, double timeoutSeconds) {
    ProcessResult result;
    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return result;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    // Filled completely before argv takes pointers into it; a later push_back could move the
    // strings and leave those pointers dangling.
    std::vector<std::string> argvStrings;
    argvStrings.push_back(program);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        // Exit codes made here, before the program runs: 126 for an output file that will not
        // open, 125 for a failed change of user, 127 for a failed exec.
        if (!faults.stdoutPath.empty()) {
            const int fd = ::open(faults.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) ::_exit(126);
            ::dup2(fd, STDOUT_FILENO);
            ::close(fd);
        }
        if (faults.closeStdout) ::close(STDOUT_FILENO);
        // Groups go first and the user last, because after setuid the process no longer has the
        // right to change its groups.
        if (faults.runAs != 0 && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(faults.runAs) != 0 ||
                ::setuid(faults.runAs) != 0) {
                ::_exit(125);
            }
        }
        if (faults.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(faults.fileSizeLimit),
                               static_cast<rlim_t>(faults.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);  // kept across exec: writes fail instead
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (pid < 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return result;
    }

    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    bool killed = false;
    bool signalled = false;
    // Ends when both streams have reached end of file, which needs the parent's own write ends
    // closed above.
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Less than a whole millisecond left counts as expired, so poll is never given a negative
        // timeout, which would wait forever.
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
                // Searches all output so far, not just this chunk, so a marker split across two
                // reads is still found.
                if (i == 0 && faults.signal != 0 && !signalled &&
                    result.out.find(faults.signalWhenOut) != std::string::npos) {
                    ::kill(pid, faults.signal);
                    signalled = true;
                }
            } else {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so a finished stream no longer wakes the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& fd : fds) {
        if (fd.fd >= 0) ::close(fd.fd);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // After a timeout both fields keep their defaults, -1 and 0; killedBy reports only signals
    // that did not come from the deadline.
    if (!killed && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (!killed && WIFSIGNALED(status)) result.killedBy = WTERMSIG(status);
    return result;
}

std::string GameBinary() {
    const char* path = std::getenv("GUNSIM_BINARY");
    // execv does not search PATH, so the fallback name is looked up in the working directory.
    return path != nullptr ? path : "gunsim";
}

// The process id keeps parallel test runs apart; a second call with the same name in one process
// empties the first folder.
std::string FreshFolder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("gunsim-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace testsupport
