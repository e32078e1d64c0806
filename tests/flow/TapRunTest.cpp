// The game binary picked by a tap, as on a phone: where the gun shows on the selection screen is
// read from one run's state dump (what was drawn), and a second run taps there.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/RunProcess.h"

namespace {

using testsupport::GameBinary;
using testsupport::ReadText;
using testsupport::RunProcess;

/// The number after `"key":` following `from` in `json`; NaN when absent.
double NumberAfter(const std::string& json, size_t from, const std::string& key) {
    const size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos) return std::nan("");
    return std::stod(json.substr(at + key.size() + 3));
}

TEST(TapRunTest, ATapOnTheGunOfTheSelectionScreenTakesItIntoTheFiringView) {
    const std::string dir = testsupport::FreshFolder("tap_pick");
    const std::string toSelection =
        "until MainMenuPanel 30\nclick WeaponaryButton\nuntil SelectWeaponPanel 2\nwait 0.5\n";
    testsupport::WriteText(dir + "/look.replay", toSelection + "state selection.json\n");
    auto run = RunProcess(GameBinary(),
                          {"--headless", "--replay", dir + "/look.replay", "--state-dir", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string seen = ReadText(dir + "/selection.json");
    const size_t drawn = seen.find("\"drawn\":");
    ASSERT_NE(drawn, std::string::npos) << seen;
    const size_t gun = seen.find("\"gun\":{", drawn);
    ASSERT_NE(gun, std::string::npos) << "no gun drawn on the selection screen: " << seen;
    const double width = NumberAfter(seen, drawn, "width");  // the screen's, first in "drawn"
    const double height = NumberAfter(seen, drawn, "height");
    const double x = NumberAfter(seen, gun, "x") + NumberAfter(seen, gun, "width") / 2;
    const double y = NumberAfter(seen, gun, "y") + NumberAfter(seen, gun, "height") / 2;
    ASSERT_GT(width, 0.0);
    ASSERT_GT(height, 0.0);

    // Replay taps count from the top left, the dump from the bottom left.
    const std::string tap = "tap " + std::to_string(x / width) + " " +
                            std::to_string(1.0 - y / height) + "\nwait 0.5\nstate picked.json\n";
    testsupport::WriteText(dir + "/tap.replay", toSelection + tap);
    run = RunProcess(GameBinary(), {"--headless", "--replay", dir + "/tap.replay", "--state-dir",
                                    dir, "--log-out", dir + "/log.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string picked = ReadText(dir + "/picked.json");
    EXPECT_NE(picked.find(R"("currentScreen":"HudPanel")"), std::string::npos) << picked;
    EXPECT_EQ(ReadText(dir + "/log.txt").find("\terror\t"), std::string::npos);
}

}  // namespace

namespace {

// "GamePlay" started alone reserves the banner's band in its first frame's start, after that
// frame's input: a click the script gives at once must wait for the settled layout the player
// sees, or it lands where the control was before the band pushed the menu up (at 320x180 below
// SETTINGS). Every shape of screen, the smallest among them.
TEST(TapRunTest, AClickInTheFirstFramePressesTheControlWhereItIsDrawn) {
    const std::string dir = testsupport::FreshFolder("first_click");
    testsupport::WriteText(dir + "/settings.replay",
                           "until MainMenuPanel 5\nclick SettingButton\nuntil SettingPanel 1\n");
    for (const char* size : {"320x180", "1280x720", "780x360", "640x480"}) {
        SCOPED_TRACE(size);
        const auto run = RunProcess(GameBinary(), {"--headless", "--scene", "GamePlay", "--size",
                                                   size, "--replay", dir + "/settings.replay"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
}

}  // namespace
