// The window mode as a player meets it on machines with and without a display.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/WindowRunner.h"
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

}  // namespace
