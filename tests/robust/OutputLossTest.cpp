// Output the player asked for is written whole or the run fails and says which file and why: a
// full disk (a file-size limit in the child), a full or closed standard output, a link or a device
// sitting at the name, a signal mid-run. What was there before under the name is kept.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/WindowRunner.h"
#include "tests/support/RunProcess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GameBinary;
using testsupport::ProcessFaults;
using testsupport::ReadText;
using testsupport::RunProcess;
using testsupport::WriteText;

// Most of the tests here start the real game as a child process, with a fault set up through
// ProcessFaults or an obstacle placed in a scratch folder, and then judge it by exit code,
// standard error and the files left behind. The headless tests cover the log, the final state dump
// and states written by a replay. The OffscreenOutput fixture does the same for pictures and
// triangle files through Play, and skips when no offscreen window can be had. Old content written
// before a run is what shows whether a failed or redirected write touched it.
bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

/// Every name in `dir`, hidden ones too (a temporary left behind would be one).
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no set order, so they are sorted to compare equal to a
    // sorted list of expected names.
    std::sort(names.begin(), names.end());
    return names;
}

// True for a dangling link as well, because lstat does not follow it; false when nothing is at the
// path.
bool IsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

TEST(OutputLossTest, AnOutputThatDoesNotFitFailsTheRunAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        std::vector<std::string> args;  // "{D}" is the test's folder
        std::string file;               // the output, inside the folder
        std::string replay;             // written to {D}/r.replay when not empty
    };
    // Three ways to write a file: the log during the run, the state at its end, and a state asked
    // for by a replay command halfway through.
    const std::vector<Case> cases = {
        {"log", {"--headless", "--seconds", "20", "--log-out", "{D}/run.log"}, "run.log", ""},
        {"state dump",
         {"--headless", "--seconds", "1", "--state-out", "{D}/end.json"},
         "end.json",
         ""},
        {"replay state",
         {"--headless", "--replay", "{D}/r.replay", "--state-dir", "{D}"},
         "mid.json",
         "wait 0.5\nstate mid.json\nwait 0.5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = testsupport::FreshFolder("fsize");
        std::vector<std::string> args;
        for (std::string a : c.args) {
            // Replaces the first "{D}" only, which is enough as no argument above holds more than
            // one. Three is the length of the mark.
            if (const size_t at = a.find("{D}"); at != std::string::npos) a.replace(at, 3, dir);
            args.push_back(a);
        }
        if (!c.replay.empty()) WriteText(dir + "/r.replay", c.replay);
        // Written by the test itself, so the limit on the child does not apply; finding it
        // unchanged later shows that the failed output never reached the name.
        WriteText(dir + "/" + c.file, "the old one\n");
        ProcessFaults faults;
        faults.fileSizeLimit = 150;  // a sliver of each of these files
        const auto run = RunProcess(GameBinary(), args, faults);
        // Writing past a file-size limit raises SIGXFSZ, which by default kills the process. A
        // proper exit code therefore shows that the game outlived the limit and reported it.
        EXPECT_EQ(run.exitCode, app::OUTPUT_FAILED_EXIT_CODE) << run.err;
        EXPECT_TRUE(Has(run.err, dir + "/" + c.file)) << run.err;
        // The system's text for EFBIG, the error a write gets at the file-size limit.
        EXPECT_TRUE(Has(run.err, "File too large")) << run.err;
        EXPECT_EQ(ReadText(dir + "/" + c.file), "the old one\n");
        // In the replay case the script lies in the same folder and is expected too, so the sorted
        // list is mid.json, r.replay. Any further name is a leftover.
        std::vector<std::string> expected = {c.file};
        if (!c.replay.empty()) expected.push_back("r.replay");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(dir), expected) << "a temporary was left behind";
    }
}

TEST(OutputLossTest, AFullOrClosedStandardOutputFailsTheRun) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        ProcessFaults faults;
        std::string message;
    };
    // /dev/full accepts being opened and fails each write with ENOSPC, so the loss can only be
    // noticed when writing or flushing.
    ProcessFaults full;
    full.stdoutPath = "/dev/full";
    ProcessFaults closed;
    // With the stream closed, writes fail with EBADF instead, which is the "Bad file" in the
    // expected message.
    closed.closeStdout = true;
    // The last case has no faults set: the device is named as the log file, so the message carries
    // its path and not "standard output".
    const std::vector<Case> cases = {
        {"state on a full device", {"--state-out", "-"}, full, "standard output: No space left"},
        {"state on a closed stream", {"--state-out", "-"}, closed, "standard output: Bad file"},
        {"log on a full device", {"--log-out", "-"}, full, "the log is lost"},
        {"log to /dev/full by name", {"--log-out", "/dev/full"}, {}, "/dev/full: No space left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--headless", "--seconds", "2"};
        // The shared options come first and the case's own output option is added behind them.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunProcess(GameBinary(), args, c.faults);
        EXPECT_EQ(run.exitCode, app::OUTPUT_FAILED_EXIT_CODE) << run.err;
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
    }
    // A device reached through a link is still a device: the log arrives on standard output.
    const auto linked =
        RunProcess(GameBinary(), {"--headless", "--seconds", "1", "--log-out", "/dev/stdout"});
    // On Linux /dev/stdout is itself a link. Replacing links at output names, as the next test
    // demands, must therefore not extend to links that lead to a device.
    EXPECT_EQ(linked.exitCode, 0) << linked.err;
    EXPECT_TRUE(Has(linked.out, "\tinfo\t")) << linked.out;
}

// One run covers three routes to a file: --log-out, --state-out and the replay's `state` command.
// The three links share one target, so a write through any of them would spoil it.
TEST(OutputLossTest, ALinkAtAnOutputNameIsReplacedNotWrittenThrough) {
    const std::string dir = testsupport::FreshFolder("links");
    const std::string target = dir + "/precious.txt";
    WriteText(target, "keep me\n");
    for (const char* name : {"end.json", "run.log", "mid.json"})
        fs::create_symlink(target, dir + "/" + name);
    // A link to nothing is a case of its own: writing through it would create the file "nowhere",
    // which is checked for below.
    fs::create_symlink(dir + "/nowhere", dir + "/dangling.json");
    WriteText(dir + "/r.replay", "wait 0.2\nstate mid.json\nstate dangling.json\n");
    const auto run =
        RunProcess(GameBinary(), {"--headless", "--replay", dir + "/r.replay", "--state-dir", dir,
                                  "--state-out", dir + "/end.json", "--log-out", dir + "/run.log"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadText(target), "keep me\n");
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
    // Each name must now be a real file with content. Without the link check, reading through an
    // untouched link to the precious file would also give text.
    for (const char* name : {"end.json", "run.log", "mid.json", "dangling.json"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsLink(dir + "/" + name));
        EXPECT_FALSE(ReadText(dir + "/" + name).empty());
    }
}

TEST(OutputLossTest, AReplayWritesOnlyInsideItsStateFolder) {
    const std::string dir = testsupport::FreshFolder("confined");
    // One level below the test's folder, so that "../out.json" would land in a place the test owns
    // and can look at afterwards.
    const std::string states = dir + "/states";
    fs::create_directories(states);
    // Made once, before the loop, and left in place for all cases; only the case that names
    // pipe.json meets it.
    ASSERT_EQ(::mkfifo((states + "/pipe.json").c_str(), 0600), 0);
    struct Case {
        const char* replay;
        int exitCode;
        std::string message;
    };
    // Names that are no plain file name, and commands a headless run cannot serve, end with 2. The
    // pipe has an acceptable name and is refused for what stands there, so it counts as a failed
    // output. In the second case the bad name is on the second line, hence "r.replay:2".
    const std::vector<Case> cases = {
        {"state ../out.json\n", 2, "r.replay:1: \"../out.json\" is not a file name"},
        {"wait 0.1\nstate /tmp/out.json\n", 2, "r.replay:2: \"/tmp/out.json\" is not a file name"},
        {"state .hidden\n", 2, "is not a file name"},
        {"shot ../picture\n", 2, "is not a file name"},
        {"geometry ../frame\n", 2, "is not a file name"},
        // A pipe someone left at the name would hang the run or feed a reader: refused.
        {"state pipe.json\n", app::OUTPUT_FAILED_EXIT_CODE, "pipe.json: not a regular file"},
        // Headless runs draw nothing; the refusal says so instead of an empty reason.
        {"shot picture\n", 2, "a headless run draws no pictures"},
        {"geometry frame\n", 2, "a headless run draws nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        WriteText(dir + "/r.replay", c.replay);
        const auto run =
            RunProcess(GameBinary(),
                       {"--headless", "--replay", dir + "/r.replay", "--state-dir", states}, 30.0);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
    }
    // These are the two places where the relative and the absolute name would have ended up.
    EXPECT_FALSE(fs::exists(dir + "/out.json"));
    EXPECT_FALSE(fs::exists("/tmp/out.json"));
    // Without --state-dir a state lands in the current folder.
    WriteText(dir + "/r.replay", "state here.json\n");
    // For `sh -c`, the first argument after the script becomes $0 and the next $1, so the game is
    // $0 and the folder $1. Passing them this way spares quoting them inside the script, and exec
    // makes the exit code the game's own.
    const auto here = RunProcess("/bin/sh", {"-c",
                                             "cd \"$1\" && exec \"$0\" --headless --replay "
                                             "r.replay",
                                             GameBinary(), dir});
    EXPECT_EQ(here.exitCode, 0) << here.err;
    EXPECT_FALSE(ReadText(dir + "/here.json").empty());
}

TEST(OutputLossTest, ASignalEndsTheRunWithItsCodeAndTheOutputsWritten) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string dir = testsupport::FreshFolder("signal");
        // A replay that would go on for an hour of game time: the signal ends it unfinished.
        WriteText(dir + "/r.replay", "until MainMenuPanel 30\nwait 3600\nstate never.json\n");
        ProcessFaults faults;
        faults.signal = signal;
        // The signal is tied to a line in the child's output, which is why the log has to go to
        // standard output below. It also makes sure the game scene is reached before the run is
        // ended.
        faults.signalWhenOut = "Scene \"GamePlay\" loaded";
        const auto run = RunProcess(GameBinary(),
                                    {"--headless", "--replay", dir + "/r.replay", "--state-dir",
                                     dir, "--log-out", "-", "--state-out", dir + "/end.json"},
                                    faults, 60.0);
        // The exit code tells the signals apart: the base plus 15 for SIGTERM, plus 2 for SIGINT,
        // plus 1 for SIGHUP.
        EXPECT_EQ(run.exitCode, app::SIGNAL_EXIT_CODE_BASE + signal) << run.err;
        EXPECT_TRUE(Has(run.err, "gunsim: interrupted by SIG")) << run.err;
        // The log gets its own line about the signal, so it is still being written after the
        // signal arrives.
        EXPECT_TRUE(Has(run.out, "\tinfo\tInterrupted by SIG")) << run.out;
        // The final state is dumped even though the replay did not finish, and it shows the scene
        // the signal fell in.
        EXPECT_TRUE(Has(ReadText(dir + "/end.json"), "\"scene\":\"GamePlay\""));
        // The command stands behind the hour's wait, so this file would mean that the interrupted
        // replay had been run on to its end.
        EXPECT_FALSE(fs::exists(dir + "/never.json"));
    }
}

// The offscreen renderer's pictures: skipped where this machine has no offscreen GL 3.3.
class OffscreenOutput : public ::testing::Test {
  protected:
    // Writes the replay into `dir` and plays it in a small offscreen window, with pictures going
    // to `dir`/pictures. That folder is not made here, so a test either creates it first or relies
    // on the game to do so.
    testsupport::ProcessResult Play(const std::string& dir, const std::string& replay,
                                    std::vector<std::string> extra, const ProcessFaults& faults) {
        WriteText(dir + "/r.replay", replay);
        std::vector<std::string> args = {"--offscreen",    "--size",          "160x90",
                                         "--replay",       dir + "/r.replay", "--capture-dir",
                                         dir + "/pictures"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(GameBinary(), args, faults, 120.0);
    }
    // Tells a machine that cannot open a window from a real failure by the exit code alone. Ask
    // this before checking the exit code, or such a machine fails the test instead of skipping it.
    static bool NoDisplay(const testsupport::ProcessResult& run) {
        return run.exitCode == app::WINDOW_FAILED_EXIT_CODE;
    }
};

// A picture, and a frame's triangles written for the benchmarks, go the same way.
TEST_F(OffscreenOutput, APictureThatDoesNotFitFailsTheRunAndLeavesNoPart) {
    struct Case {
        const char* command;
        const char* suffix;
        const char* lost;
    };
    for (const Case& c : {Case{"shot", ".png", "a picture is lost"},
                          Case{"geometry", ".txt", "a frame's triangles are lost"}}) {
        SCOPED_TRACE(c.command);
        const std::string dir = testsupport::FreshFolder(std::string(c.command) + "-fsize");
        ProcessFaults faults;
        // Small enough that neither the picture nor the triangle list fits, so the first one
        // already fails.
        faults.fileSizeLimit = 200;
        const std::string command = c.command;
        const auto run = Play(
            dir, "wait 0.1\n" + command + " first\nwait 0.1\n" + command + " second\n", {}, faults);
        // GTEST_SKIP returns from the whole test, so without a display the second case is not
        // tried either.
        if (NoDisplay(run)) GTEST_SKIP() << run.err;
        EXPECT_EQ(run.exitCode, app::OUTPUT_FAILED_EXIT_CODE) << run.err;
        // The file name is the word from the replay plus the suffix: "shot first" gives
        // pictures/first.png and "geometry first" gives pictures/first.txt.
        EXPECT_TRUE(Has(
            run.err, std::string(c.lost) + ": cannot write " + dir + "/pictures/first" + c.suffix))
            << run.err;
        // The iterator throws when the folder is missing, so this also needs the game to have
        // created it before the write failed.
        EXPECT_TRUE(Names(dir + "/pictures").empty()) << "a part of a file was left";
    }
}

TEST_F(OffscreenOutput, AFolderThePlayerCannotWriteEndsTheRunAtTheFirstPicture) {
    // Root is not held back by permission bits, so the refusal only shows when the child runs as
    // someone else, and switching to another user takes root in the first place.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the game as another user";
    const std::string dir = testsupport::FreshFolder("picture-locked");
    fs::create_directories(dir + "/pictures");
    // Readable and searchable by all, writable by its owner (root) only.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir + "/pictures", fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
    WriteText(dir + "/r.replay", "wait 0.1\nshot first\nwait 0.1\nshot second\n");
    ProcessFaults faults;
    faults.runAs = 65534;  // nobody
    const auto run = RunProcess(GameBinary(),
                                {"--offscreen", "--size", "160x90", "--replay", dir + "/r.replay",
                                 "--capture-dir", dir + "/pictures"},
                                faults, 120.0);
    // Has to come before the checks on the game's own exit codes, as 125 is taken to mean that the
    // change of user did not work.
    if (run.exitCode == 125) GTEST_SKIP() << "cannot drop root to another user here";
    if (NoDisplay(run)) GTEST_SKIP() << run.err;
    EXPECT_EQ(run.exitCode, app::OUTPUT_FAILED_EXIT_CODE) << run.err;
    EXPECT_TRUE(Has(run.err, "a picture is lost: cannot write " + dir +
                                 "/pictures/first.png: "
                                 "Permission denied"))
        << run.err;
    // The replay asks for a second picture, so its name in the errors would mean the run went on
    // after the first loss.
    EXPECT_FALSE(Has(run.err, "second")) << "one line, at the first picture";
}

TEST_F(OffscreenOutput, ALinkAtAPictureNameIsReplacedAndASignalStillEndsTheRun) {
    const std::string dir = testsupport::FreshFolder("picture-link");
    fs::create_directories(dir + "/pictures");
    WriteText(dir + "/precious.txt", "keep me\n");
    // The link bears the very name that "shot first" writes to, so a write through it would
    // overwrite precious.txt.
    fs::create_symlink(dir + "/precious.txt", dir + "/pictures/first.png");
    ProcessFaults faults;
    faults.signal = SIGTERM;
    faults.signalWhenOut = "Scene \"GamePlay\" loaded";
    // The log on standard output is what sets off the signal, and the long wait after the picture
    // keeps the run going until it comes.
    const auto run = Play(dir, "wait 0.1\nshot first\nwait 3600\n", {"--log-out", "-"}, faults);
    if (NoDisplay(run)) GTEST_SKIP() << run.err;
    EXPECT_EQ(run.exitCode, app::SIGNAL_EXIT_CODE_BASE + SIGTERM) << run.err;
    EXPECT_EQ(ReadText(dir + "/precious.txt"), "keep me\n");
    EXPECT_FALSE(IsLink(dir + "/pictures/first.png"));
    // A PNG file begins with one non-text byte followed by the letters "PNG", so the three
    // characters from index 1 are compared. On an empty file substr throws, which fails the test
    // as well.
    EXPECT_EQ(ReadText(dir + "/pictures/first.png").substr(1, 3), "PNG");
}

}  // namespace
