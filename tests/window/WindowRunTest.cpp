// The window mode as a player meets it on machines with and without a display.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/WindowRunner.h"
#include <nlohmann/json.hpp>

#include "tests/support/RunProcess.h"

namespace {

using testsupport::GameBinary;
using testsupport::RunProcess;

bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

// As on a server or in a container: nothing to show a window on, and no driver asked for.
void NoDisplayHere() {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowRunTest, WithNoDisplayTheWindowModeRefusesInOneLineWithItsOwnCode) {
    NoDisplayHere();
    for (const auto& args : {std::vector<std::string>{}, {"--windowed", "--frames", "600"}}) {
        const auto run = RunProcess(GameBinary(), args, 60.0);
        EXPECT_EQ(run.exitCode, app::NO_DISPLAY_EXIT_CODE) << run.err;
        EXPECT_TRUE(Has(run.err, "gunsim: no display: try --offscreen\n")) << run.err;
    }
    const auto help = RunProcess(GameBinary(), {"--help"});
    EXPECT_TRUE(Has(help.out, "  " + std::to_string(app::NO_DISPLAY_EXIT_CODE) +
                                  "  no display for the window: try --offscreen"))
        << help.out;
}

TEST(WindowRunTest, ADriverTheUserChoseIsHonouredAndTheFrameCapHoldsTheLoop) {
    NoDisplayHere();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // 30 frames at a cap of 20 a second take at least a second and a half, however fast the
    // machine draws them (the offscreen driver waits for no display).
    const auto start = std::chrono::steady_clock::now();
    const auto run = RunProcess(
        GameBinary(),
        {"--windowed", "--size", "320x180", "--fps", "20", "--frames", "30", "--state-out", "-"},
        120.0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.exitCode == app::WINDOW_FAILED_EXIT_CODE) GTEST_SKIP() << "no OpenGL here: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "\"frame\":30")) << run.out.substr(0, 400);
    EXPECT_GE(seconds, 1.4) << "30 frames at --fps 20";
}

// The run ends the process as soon as it has written what it owes (app/QuickExit.h): what it
// wrote in its last frame and at its end must all be there, whole, the state dump on standard
// output (a pipe, as for a script that reads it) too.
TEST(WindowRunTest, AnOffscreenRunLeavesEveryOutputWholeWhenItEnds) {
    NoDisplayHere();
    const std::string folder = testsupport::FreshFolder("window-outputs");
    testsupport::WriteText(folder + "/end.replay", "wait 0.5\nstate last.json\nshot last\n");
    const auto run =
        RunProcess(GameBinary(),
                   {"--offscreen", "--size", "320x180", "--replay", folder + "/end.replay",
                    "--state-dir", folder, "--capture-dir", folder + "/pictures", "--log-out",
                    folder + "/log.txt", "--state-out", "-"},
                   120.0);
    if (run.exitCode == app::WINDOW_FAILED_EXIT_CODE) GTEST_SKIP() << "no OpenGL here: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const nlohmann::json atEnd = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(atEnd.is_discarded()) << "the state dump on standard output is cut short:\n"
                                       << run.out;
    const nlohmann::json last =
        nlohmann::json::parse(testsupport::ReadText(folder + "/last.json"), nullptr, false);
    ASSERT_FALSE(last.is_discarded()) << "last.json is cut short";
    EXPECT_GE(last.at("frame").get<int>(), 30) << "written half a second in";
    EXPECT_GE(atEnd.at("frame").get<int>(), last.at("frame").get<int>());

    // A PNG ends with its IEND chunk and that chunk's checksum.
    const std::string picture = testsupport::ReadText(folder + "/pictures/last.png");
    const std::string iend("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    ASSERT_GE(picture.size(), iend.size()) << "no last picture";
    EXPECT_EQ(picture.substr(picture.size() - iend.size()), iend) << "the picture is cut short";

    const std::string log = testsupport::ReadText(folder + "/log.txt");
    ASSERT_FALSE(log.empty()) << "no log";
    EXPECT_TRUE(Has(log, "HandleInterstitialLoaded")) << log;
    EXPECT_EQ(log.back(), '\n') << log;
    EXPECT_TRUE(Has(run.err, "gunsim: offscreen 320x180")) << run.err;
    EXPECT_TRUE(Has(run.err, "gunsim: pictures in ")) << run.err;
}

}  // namespace

namespace {

// The player turns to another program while the splash's sound plays: the window's focus goes
// (a window event through SDL's queue, as a desktop sends it) and comes back a second and a
// half later. Meanwhile no frame runs, the game's clock stands and no voice sounds; then the
// sound goes on where it was held and the game from where it stood.
TEST(WindowRunTest, AWindowThatLosesTheFocusHoldsTheGameAndItsSoundUntilItIsBack) {
    NoDisplayHere();
    const std::string folder = testsupport::FreshFolder("window-away");
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("HOME", folder.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    ::setenv("GUNSIM_DATA_DIR", (folder + "/data").c_str(), 1);
    testsupport::WriteText(folder + "/away.replay",
                           "wait 0.4\nstate before.json\naway 1.5\nwait 0.3\nstate after.json\n");
    const auto start = std::chrono::steady_clock::now();
    const auto run = RunProcess(GameBinary(),
                                {"--windowed", "--size", "320x180", "--replay",
                                 folder + "/away.replay", "--state-dir", folder},
                                120.0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.exitCode == app::WINDOW_FAILED_EXIT_CODE) GTEST_SKIP() << "no OpenGL here: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json before =
        nlohmann::json::parse(testsupport::ReadText(folder + "/before.json"));
    const nlohmann::json after =
        nlohmann::json::parse(testsupport::ReadText(folder + "/after.json"));

    EXPECT_GE(before.at("window").at("voicesSounding"), 1) << "the splash's sound plays";
    EXPECT_EQ(before.at("window").at("awayPeriods"), 0);
    EXPECT_EQ(after.at("window").at("awayPeriods"), 1);
    EXPECT_EQ(after.at("window").at("voicesHeardWhileAway"), 0) << "the sound was held";
    EXPECT_GE(after.at("window").at("voicesSounding"), 1) << "and goes on once the window is back";
    EXPECT_GE(seconds, 1.5) << "the run waited for the window to come back";
    const double gameSeconds = after.at("time").get<double>() - before.at("time").get<double>();
    EXPECT_LT(gameSeconds, 0.8) << "the time away is no game time";
    EXPECT_GE(gameSeconds, 0.3);
    EXPECT_LT(after.at("frame").get<int>() - before.at("frame").get<int>(), 45)
        << "no frame ran while away";
}

}  // namespace
