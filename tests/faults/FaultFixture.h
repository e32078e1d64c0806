#pragma once
// A private folder per test, and a way to run a piece of a test in a child process: as another
// user when the tests run as root (so that file permissions bite), or with resource limits that
// must not reach the test runner itself.

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/Log.h"

namespace faulttest {

namespace fs = std::filesystem;

/// The user a root test run drops to; the usual "nobody".
constexpr uid_t UNPRIVILEGED_ID = 65534;

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

inline unsigned Mode(const fs::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return 07777u;
    return info.st_mode & 0777u;
}

/// What a child reports: empty when every check in it held, else the failed checks, one a line.
/// A report starting with "skip: " means the fault could not be set up here.
struct ChildReport {
    std::string failures;
    void Check(bool ok, const std::string& what) {
        if (!ok) failures += what + "\n";
    }
};

enum class As { Self, Unprivileged };

/// Runs `body` in a forked child and gives back its report. With As::Unprivileged a root run
/// drops to UNPRIVILEGED_ID first; an ordinary user stays who it is.
inline std::string RunInChild(As as, const std::function<void(ChildReport&)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        ChildReport report;
        if (as == As::Unprivileged && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(UNPRIVILEGED_ID) != 0 ||
                ::setuid(UNPRIVILEGED_ID) != 0) {
                report.failures = "skip: cannot drop root to another user here";
            }
        }
        if (report.failures.empty()) body(report);
        const std::string& text = report.failures;
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = ::write(fds[1], text.data() + sent, text.size() - sent);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        text += "the child did not finish normally (status " + std::to_string(status) + ")\n";
    }
    return text;
}

/// Runs `body` in a child and turns its report into this test's result.
#define EXPECT_CHILD_OK(as, ...)                                                  \
    do {                                                                          \
        const std::string childReport = ::faulttest::RunInChild(as, __VA_ARGS__); \
        if (childReport.rfind("skip: ", 0) == 0) GTEST_SKIP() << childReport;     \
        EXPECT_EQ(childReport, "");                                               \
    } while (false)

class FaultTest : public ::testing::Test {
  protected:
    FaultTest() {
        dir = fs::temp_directory_path() /
              ("gunsim-faults-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Children that drop root must be able to work in here.
        if (::geteuid() == 0 && ::chown(dir.c_str(), UNPRIVILEGED_ID, UNPRIVILEGED_ID) != 0) {
            ADD_FAILURE() << "cannot hand the test folder to the unprivileged user";
        }
        memory = std::make_shared<engine::MemorySink>();
        log.AddSink(memory);
    }
    ~FaultTest() override {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            if (entry.is_directory(ec))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    engine::Log log;
    std::shared_ptr<engine::MemorySink> memory;
};

}  // namespace faulttest
