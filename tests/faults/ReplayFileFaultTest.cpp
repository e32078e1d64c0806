// A replay named on the command line that is not a readable file stops the run with
// "FILE:0: why" instead of playing nothing and reporting success; a pipe still works.

#include <sys/stat.h>

#include <thread>

#include "app/Replay.h"
#include "tests/faults/FaultFixture.h"

namespace faulttest {
namespace {

class ReplayFileFaultTest : public FaultTest {};

TEST_F(ReplayFileFaultTest, AFolderIsNotAnEmptyScript) {
    app::ReplayScript script;
    std::string error;
    EXPECT_FALSE(app::LoadReplay(dir.string(), script, error));
    EXPECT_EQ(error, dir.string() + ":0: cannot be read: Is a directory");
    EXPECT_TRUE(script.commands.empty());
}

TEST_F(ReplayFileFaultTest, AnUnreadableFileSaysWhy) {
    const fs::path file = dir / "locked.replay";
    EXPECT_CHILD_OK(As::Unprivileged, [&](ChildReport& report) {
        WriteFile(file, "wait 1\n");
        fs::permissions(file, fs::perms::none);
        app::ReplayScript script;
        std::string error;
        report.Check(!app::LoadReplay(file.string(), script, error), "refused");
        report.Check(error == file.string() + ":0: cannot be read: Permission denied", error);
    });
}

TEST_F(ReplayFileFaultTest, APipeIsReadToItsEnd) {
    // As with --replay <(generate-commands): not a regular file, yet a good script.
    const fs::path pipe = dir / "commands";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer(
        [&] { WriteFile(pipe, "wait 1\n" + std::string(10000, '#') + "\nkey Escape\n"); });
    app::ReplayScript script;
    std::string error;
    EXPECT_TRUE(app::LoadReplay(pipe.string(), script, error)) << error;
    writer.join();
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[1].name, "key");
    EXPECT_EQ(script.commands[1].line, 3);
}

}  // namespace
}  // namespace faulttest
