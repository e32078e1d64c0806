// Monkey runs of the real binary: random player input for a few thousand events, the invariants
// checked after every frame. The seeds in the table are kept: some of them once found a fault.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/StateDump.h"

namespace {

using testsupport::GameBinary;
using testsupport::RunProcess;

bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

// Gives each test a folder of its own, made before the body runs. Processes started within one
// test share it, its data subfolder included, so a test that starts several gives each log its own
// file name.
class MonkeyRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in both halves of their name:
        // "Seeds/MonkeySeeds-TwoThousandEventsBreakNothing/seed1" becomes
        // "Seeds_MonkeySeeds-TwoThousandEventsBreakNothing_seed1", one folder and not a nested
        // path.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir = testsupport::FreshFolder(name);
        // Each run starts from no settings, as on a fresh install.
        ::setenv("GUNSIM_DATA_DIR", (dir + "/data").c_str(), 1);
    }
    std::string dir;
};

struct Seed {
    // Kept as text because it goes straight onto the command line. It also ends the test's name,
    // so it must be unique in the table and hold only letters, digits or underscores, as
    // GoogleTest requires.
    const char* seed;
    // The share of ad requests that succeed, as text: "0" for none, "0.5" for half, "1" for all.
    const char* adFill;
    // Shown only when the exit code is wrong; may be left empty.
    const char* why;
};

// MonkeyRun already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MonkeySeeds : public MonkeyRun, public ::testing::WithParamInterface<Seed> {};

TEST_P(MonkeySeeds, TwoThousandEventsBreakNothing) {
    const Seed& s = GetParam();
    const auto run =
        RunProcess(GameBinary(), {"--headless", "--monkey", "2000", "--seed", s.seed, "--ad-fill",
                                  s.adFill, "--log-out", dir + "/log.txt"});
    EXPECT_EQ(run.exitCode, 0) << s.why << "\n" << run.err;
    // An exit code of 0 alone would not show that the run got through all its events; the count in
    // the summary does.
    EXPECT_TRUE(Has(run.err, "gunsim: monkey: 2000 events, ")) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, MonkeySeeds,
    ::testing::Values(Seed{"1", "1", "the release of a held minigun fire button after going back"},
                      Seed{"3", "1",
                           "the release of a held fire button after going back, its look"},
                      Seed{"5", "1", ""}, Seed{"11", "0.5", "half the ad requests fail"},
                      Seed{"8", "0", "no ad ever loads"},
                      Seed{"10", "1", "a click pick on the menus left the display without its gun"},
                      Seed{"2", "1", "a click pick's display fired a gun that was not in view"},
                      Seed{"12", "0", "a click pick's display spun a minigun that was not there"}),
    [](const auto& p) { return std::string("seed") + p.param.seed; });

TEST_F(MonkeyRun, ASeedNamesOneRunEventForEvent) {
    std::vector<std::string> logs;
    std::vector<std::string> summaries;
    for (const char* name : {"a", "b"}) {
        const std::string log = dir + "/" + name + ".txt";
        const auto run = RunProcess(GameBinary(), {"--headless", "--monkey", "500", "--seed", "11",
                                                   "--log-level", "debug", "--log-out", log});
        // Must stop the test on failure: the comparisons below index both entries of each list.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        logs.push_back(testsupport::ReadText(log));
        summaries.push_back(run.err);
    }
    // Without this, two logs with no events in them would pass as equal.
    EXPECT_TRUE(Has(logs[0], "\tdebug\tmonkey: ")) << "the events are in the debug log";
    // Compared byte for byte, so nothing that differs from run to run, such as the time of day,
    // may get into the log.
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(summaries[0], summaries[1]);
    const auto other =
        RunProcess(GameBinary(), {"--headless", "--monkey", "500", "--seed", "12", "--log-level",
                                  "debug", "--log-out", dir + "/c.txt"});
    // A game that ignored its seed would pass the equality checks above; this one would catch it.
    EXPECT_NE(testsupport::ReadText(dir + "/c.txt"), logs[0]) << "the seed matters";
}

TEST_F(MonkeyRun, TheRunLastsAsLongAsItsEventsUnlessCapped) {
    const auto all = RunProcess(GameBinary(), {"--headless", "--monkey", "300"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_TRUE(Has(all.err, "monkey: 300 events, ")) << all.err;
    const auto capped =
        RunProcess(GameBinary(), {"--headless", "--monkey", "300", "--frames", "60"});
    ASSERT_EQ(capped.exitCode, 0) << capped.err;
    // The number of events is left open, since only the frame count is set by the cap.
    EXPECT_TRUE(Has(capped.err, " events, 60 frames, ")) << capped.err;
    // Sixty frames must be too few for 300 events, or the cap would prove nothing.
    EXPECT_FALSE(Has(capped.err, "monkey: 300 events")) << capped.err;
}

TEST_F(MonkeyRun, ABadEventCountIsBadInput) {
    for (const char* bad : {"-1", "many", ""}) {
        const auto run = RunProcess(GameBinary(), {"--headless", "--monkey", bad});
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_TRUE(Has(run.err, "--monkey wants a number of events")) << run.err;
    }
}

// Found by seeds 1 and 3: going back while the fire button is held, or while the minigun's
// barrel spins down after a shot, used to log lookup errors when the release and the spin-down
// came, and the fire button came back in its held look.
TEST_F(MonkeyRun, GoingBackDuringFireLeavesNoErrorAndAReleasedFireButton) {
    const std::string replay = std::string(GUNSIM_MONKEY_REPLAYS) + "/back_during_fire.replay";
    // With zero random events the replay is the only source of input.
    const auto run = RunProcess(GameBinary(), {"--headless", "--replay", replay, "--monkey", "0",
                                               "--log-out", dir + "/log.txt", "--state-dir", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = testsupport::ReadText(dir + "/log.txt");
    // The tabs pick out the level column, so a message that merely contains the word does not
    // count.
    EXPECT_FALSE(Has(log, "\terror\t")) << log;
    const testsupport::Json held =
        testsupport::ParseState(testsupport::ReadText(dir + "/held.json"));
    testsupport::Json fire;
    // The loop does not stop at a match: if several controls had this name, the last would be
    // checked.
    for (const testsupport::Json& control : held["ui"]["controls"])
        if (control["name"] == "FireButton") fire = control;
    EXPECT_EQ(fire["interactable"], true) << held;
    EXPECT_EQ(fire["sprite"], "FireButtonOff") << held;
}

}  // namespace
