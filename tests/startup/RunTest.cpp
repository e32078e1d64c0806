// The headless runner as a player's script sees it: options, replay files, exit codes, the state
// dump and a log that is the same byte for byte on every run.

#include <gtest/gtest.h>

#include "tests/support/RunProcess.h"
#include "tests/support/StateDump.h"

namespace {

using testsupport::GameBinary;
using testsupport::RunProcess;

// A plain search for bytes, so the fragments depend on the dump having no spaces after its colons.
// Including the brackets makes a fragment match the whole list: ["Canvas/SplashPanel"] fails as
// soon as a second panel is active.
bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

TEST(RunTest, TheSplashIsAloneBeforeFourSecondsAndTheLoadingPanelAfter) {
    struct Case {
        const char* seconds;
        const char* panels;
    };
    // Just before and just after the splash's four seconds, with 0.1 s to spare on each side so
    // the exact frame of the hand-over does not matter.
    for (const Case& c : {Case{"3.9", R"("activePanels":["Canvas/SplashPanel"])"},
                          Case{"4.1", R"("activePanels":["Canvas/LoadingPanel"])"}}) {
        SCOPED_TRACE(c.seconds);
        const auto run =
            RunProcess(GameBinary(), {"--headless", "--seconds", c.seconds, "--state-out", "-"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(Has(run.out, c.panels)) << run.out;
        // The same in both cases: the start-up hand-over does not write the game's own screen,
        // which keeps its default.
        EXPECT_TRUE(Has(run.out, R"("currentScreen":"SplashPanel")")) << run.out;
        EXPECT_TRUE(Has(run.out, R"("sleepTimeout":-1)")) << run.out;
        EXPECT_TRUE(Has(run.out, R"("fullScreen":true)")) << run.out;
        // The comma ends the number, so 3.9 cannot match a time such as 3.95.
        EXPECT_TRUE(Has(run.out, std::string(R"("time":)") + c.seconds + ",")) << run.out;
    }
}

TEST(RunTest, TwoRunsWithTheSameOptionsWriteTheSameBytes) {
    const std::string dir = testsupport::FreshFolder("determinism");
    std::string logs[2];
    std::string states[2];
    for (int i = 0; i < 2; ++i) {
        const std::string log = dir + "/run" + std::to_string(i) + ".log";
        const std::string state = dir + "/run" + std::to_string(i) + ".json";
        // Twelve seconds run well past the hand-over at four, and the debug level brings more
        // lines into the comparison. Each run writes files of its own, so neither can pass by
        // reading the other's output.
        const auto run =
            RunProcess(GameBinary(), {"--headless", "--seconds", "12", "--seed", "9", "--log-level",
                                      "debug", "--log-out", log, "--state-out", state});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        logs[i] = testsupport::ReadText(log);
        states[i] = testsupport::ReadText(state);
    }
    // Two empty logs would also be equal, so the comparison means something only with text in
    // them.
    EXPECT_FALSE(logs[0].empty());
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(states[0], states[1]);
}

TEST(RunTest, AReplayWaitsForPanelsAndWritesStatesOnTheWay) {
    const std::string dir = testsupport::FreshFolder("replay");
    const std::string replay = dir + "/road.replay";
    // The state names are relative to the folder given as --state-dir. A # starts a comment, on
    // its own line or after a command. The 10 after the panel's name is the longest wait in
    // seconds, not a fixed delay: the script goes on as soon as the panel shows.
    testsupport::WriteText(replay,
                           "# wait for the hand-over, then look\n"
                           "wait 1\n"
                           "state early.json\n"
                           "until LoadingPanel 10   # the splash lasts four seconds\n"
                           "state late.json\n"
                           "key Escape\n");
    const auto run = RunProcess(GameBinary(), {"--headless", "--replay", replay, "--state-out",
                                               dir + "/end.json", "--state-dir", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const testsupport::Json early =
        testsupport::ParseState(testsupport::ReadText(dir + "/early.json"));
    const testsupport::Json late =
        testsupport::ParseState(testsupport::ReadText(dir + "/late.json"));
    // "wait 1" is one second of game time, 60 frames at the default step of 1/60 s.
    EXPECT_EQ(early["frame"], 60) << early;
    EXPECT_EQ(early["activePanels"], testsupport::Json({"Canvas/SplashPanel"})) << early;
    EXPECT_EQ(late["activePanels"], testsupport::Json({"Canvas/LoadingPanel"})) << late;
    EXPECT_EQ(late["screenManagerScreen"], "LoadingPanel") << late;
    // The run ends with the replay: the frame after its last command.
    const testsupport::Json end = testsupport::ParseState(testsupport::ReadText(dir + "/end.json"));
    // Only the order is checked: the key command has to take the run past the frame of late.json,
    // by however many frames that needs.
    EXPECT_GT(end["frame"].get<long long>(), late["frame"].get<long long>()) << end;
}

TEST(RunTest, FailuresGiveTheirExitCodesAndSayWhere) {
    const std::string dir = testsupport::FreshFolder("failures");
    const std::string bad = dir + "/bad.replay";
    testsupport::WriteText(bad, "wait 1\n\nfly away\n");
    const std::string timeout = dir + "/timeout.replay";
    // The wait gives up after half a second, and the state command behind it must then not run.
    testsupport::WriteText(timeout, "until NoSuchPanel 0.5\nstate never.json\n");
    const std::string badNumber = dir + "/number.replay";
    testsupport::WriteText(badNumber, "wait soon\n");

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"unknown command", {"--headless", "--replay", bad}, 2, bad + ":3: unknown command"},
        {"bad number", {"--headless", "--replay", badNumber}, 2, badNumber + ":1: "},
        {"missing file", {"--headless", "--replay", dir + "/none.replay"}, 2, "none.replay:0:"},
        {"until times out",
         {"--headless", "--replay", timeout, "--state-dir", dir},
         3,
         "NoSuchPanel"},
        {"unknown option", {"--headless", "--fly"}, 2, "--fly"},
        {"bad frame time", {"--headless", "--dt", "0"}, 2, "--dt"},
        {"unknown scene", {"--headless", "--scene", "Moon"}, 2, "Moon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = RunProcess(GameBinary(), c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // The message has to be on the error stream; standard output is left free for the state
        // dump.
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
    }
    // Relies on ReadText giving empty text for a file that does not exist.
    EXPECT_TRUE(testsupport::ReadText(dir + "/never.json").empty());
}

TEST(RunTest, HelpAndVersionAnswerAndRunNothing) {
    const auto help = RunProcess(GameBinary(), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(Has(help.out, "--headless"));
    const auto version = RunProcess(GameBinary(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The space after the name is part of the check, while the version itself is left open so a
    // new release does not break the test.
    EXPECT_TRUE(Has(version.out, "gunsim "));
}

TEST(RunTest, FramesAndSecondsCapTheRun) {
    const auto frames =
        RunProcess(GameBinary(), {"--headless", "--frames", "7", "--state-out", "-"});
    // The comma keeps 7 from matching 70 or 75.
    EXPECT_TRUE(Has(frames.out, R"("frame":7,)")) << frames.out;
    const auto both = RunProcess(GameBinary(), {"--headless", "--frames", "500", "--seconds", "1",
                                                "--dt", "0.02", "--state-out", "-"});
    // One second at 0.02 s a frame is 50 frames, reached long before 500: with both limits given,
    // the one met first ends the run.
    EXPECT_TRUE(Has(both.out, R"("frame":50,)")) << both.out;
}

}  // namespace
