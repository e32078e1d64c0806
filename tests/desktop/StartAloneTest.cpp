// "GamePlay" started alone (--scene GamePlay) is a whole game: the objects "Boot" would have left
// it are there, so a gun can be picked and RATE US opens the store page. Loading it again later
// does not add a second set.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/desktop/GamePlayRun.h"
#include "tests/support/RunProcess.h"

namespace {

using nlohmann::json;

class StartAloneTest : public desktoptest::GamePlayRun {
  protected:
    StartAloneTest() : GamePlayRun("start-alone") {}
};

TEST_F(StartAloneTest, GamePlayStartedAloneHasTheAdManagerAndTheStoreLinks) {
    const std::string& folder = folder_;
    WriteReplay("road.replay",
                "until MainMenuPanel 5\n"
                "click RateButton\n"
                "wait 0.3\n"
                "click WeaponaryButton\n"
                "until SelectWeaponPanel 5\n"
                "wait 0.3\n"
                "click Weapon5\n"
                "until HudPanel 5\n"
                "wait 0.5\n");
    const testsupport::ProcessResult run = RunGamePlay(
        "road.replay", {"--headless", "--state-out", "-", "--log-out", folder + "/log.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json state = ParseState(run.out);
    EXPECT_EQ(state.at("gamePlayVisits"), 1);
    EXPECT_EQ(state.at("gun").at("index"), 4);
    EXPECT_EQ(state.at("platform").at("openedUrls"),
              json::array({"https://gunsmith-games.example/gunsim/rate"}));
    const std::string log = testsupport::ReadText(folder + "/log.txt");
    EXPECT_EQ(log.find("No ad manager has registered"), std::string::npos) << log;
    EXPECT_EQ(log.find("No store-link component has registered"), std::string::npos) << log;
    EXPECT_EQ(log.find("\terror\t"), std::string::npos) << log;
}

}  // namespace
