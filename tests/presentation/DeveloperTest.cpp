// The developer keys on the real "GamePlay" scene, and the --developer switch of the binary.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/Presentation.h"
#include "content/Scenes.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/presentation/Developer.h"
#include "game/weapons/Variable.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/DrivenWorld.h"
#include "tests/support/RunProcess.h"
#include "tests/support/StateDump.h"

namespace presentationtest {
namespace {

/// A headless device that also tells the test when the screenshot is asked for.
class WatchedDevice : public platform::HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;
    // The callback runs before the base class records the request, so it sees the world as it is
    // at the moment the shot is asked for. It is optional: calling an empty std::function would
    // throw, hence the check.
    void RequestScreenshot(const std::string& path, int superSize) override {
        if (onShot) onShot();
        HeadlessPlatform::RequestScreenshot(path, superSize);
    }
    std::function<void()> onShot;
};

platform::HeadlessConfig InFolder(const std::string& folder) {
    platform::HeadlessConfig config;
    config.dataPath = folder + "/data";
    config.persistentDataPath = folder + "/files";
    config.identityFolder = folder;
    return config;
}

// Drives the world by hand on a WatchedDevice, with scenes registered and a fresh settings store,
// so each test only has to choose whether the developer keys are loaded.
class DeveloperTest : public testsupport::DrivenWorldOn<WatchedDevice> {
  protected:
    // The folder is made once here and handed on as an argument, because the base class is built
    // before the folder member and could not read its path from there.
    DeveloperTest() : DeveloperTest(testsupport::FreshFolder("developer")) {}
    // The Debug level matters: the fire mode lines counted below are logged at that level and have
    // to reach the memory log.
    explicit DeveloperTest(const std::string& fresh)
        : DrivenWorldOn({.seed = 1,
                         .device = InFolder(fresh),
                         .deterministicJoins = false,
                         .logLevel = engine::LogLevel::Debug}),
          folder(fresh) {
        world.SetSettings(std::make_unique<engine::SettingsStore>());
        content::RegisterScenes(world.Scenes());
    }
    // The switch is set before the load because it decides what the scene is built with; changing
    // it later takes another load. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void Load(bool developer) {
        content::SetDeveloperKeys(developer);
        ASSERT_TRUE(world.LoadSceneNow("GamePlay"));
        world.Step(1.0 / 60.0);
    }
    // Finds the first line that begins with the text. A missing line gives npos, the largest
    // size_t, which would pass as "later" in a comparison, so callers rule it out before comparing
    // positions.
    size_t LineAt(const std::string& text) const {
        const auto lines = memory->Lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.starts_with(text)) return i;
        }
        return std::string::npos;
    }
    const std::vector<platform::PlatformRecord::Screenshot>& Shots() const {
        return device.Record().screenshots;
    }

    std::string folder;
};

TEST_F(DeveloperTest, DeleteAndJInOneFrameWipeTheStoreFirstAndThenAskForTheShot) {
    Load(true);
    world.Settings().SetInt("ReturnCode", 3);
    // A value the wiped store cannot have: if the callback never runs, 99 stays and the check for
    // 0 fails.
    size_t keysAtShot = 99;
    device.onShot = [&] { keysAtShot = world.Settings().Size(); };
    // J is pressed before Delete, the reverse of the expected handling, so the order of the key
    // presses cannot be what puts the wipe first.
    Frame([](engine::Input& in) {
        in.PressKey("J");
        in.PressKey("Delete");
    });
    EXPECT_EQ(keysAtShot, 0u);
    EXPECT_FALSE(world.Settings().HasKey("ReturnCode"));
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(Shots()[0].superSize, 4);
    const std::filesystem::path shot = Shots()[0].path;
    EXPECT_EQ(shot, std::filesystem::path(folder) / "Gun" / "1.png");
    EXPECT_TRUE(std::filesystem::is_directory(shot.parent_path()));
    ASSERT_NE(LineAt("Deteted"), std::string::npos);
    ASSERT_NE(LineAt("Screenshot : " + shot.string()), std::string::npos);
    EXPECT_LT(LineAt("Deteted"), LineAt("Screenshot : "));
}

TEST_F(DeveloperTest, HoldingJSavesOneShotAndEachNewPressTheNextNumber) {
    Load(true);
    Frame([](engine::Input& in) { in.PressKey("J"); });
    // No new input is given in these frames, so J stays down and a shot taken per held frame would
    // show up as more than one.
    for (int i = 0; i < 30; ++i)
        Frame();  // still held
    EXPECT_EQ(Shots().size(), 1u);
    // The release gets a frame of its own, so that the next frame sees a new press and not a key
    // that never came up.
    Frame([](engine::Input& in) { in.ReleaseKey("J"); });
    Frame([](engine::Input& in) { in.PressKey("J"); });
    ASSERT_EQ(Shots().size(), 2u);
    EXPECT_EQ(std::filesystem::path(Shots()[1].path).filename(), "2.png");
    EXPECT_EQ(Shots()[0].path, game::Developer::ShotPath(1));
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(DeveloperTest, EveryFrameLogsTheFireModeAtTheDebugLevel) {
    Load(true);
    // Load has already stepped one frame, so counting starts after the lines logged up to here.
    const auto before = memory->Lines().size();
    for (int i = 0; i < 5; ++i)
        Frame();
    // The mode changes between frames: the five frames before it log Single and the one after it
    // logs Burst, giving the counts 5 and 1.
    game::Variable::SetMode("BURST");
    Frame();
    int single = 0;
    int burst = 0;
    const auto lines = memory->Lines();
    for (size_t i = before; i < lines.size(); ++i) {
        if (lines[i].level != engine::LogLevel::Debug) continue;
        single += lines[i].text == "Single : True | Semi : False | Burst : False";
        burst += lines[i].text == "Single : False | Semi : False | Burst : True";
    }
    EXPECT_EQ(single, 5);
    EXPECT_EQ(burst, 1);
    EXPECT_TRUE(Shots().empty());
}

TEST_F(DeveloperTest, TheKeysAreOnTheSceneOnlyWhenAskedFor) {
    Load(false);
    EXPECT_EQ(world.FindObjectOfType<game::Developer>(), nullptr);
    Frame([](engine::Input& in) { in.PressKey("J"); });
    EXPECT_TRUE(Shots().empty());
    Load(true);
    EXPECT_NE(world.FindObjectOfType<game::Developer>(), nullptr);
}

// The binary: --developer puts the keys on "GamePlay"; headless, the shots land in the state dump.
TEST(DeveloperRunTest, TheSwitchAddsTheKeysAndTheShotsShowInTheState) {
    const std::string dir = testsupport::FreshFolder("developer_run");
    ::setenv("GUNSIM_DATA_DIR", (dir + "/user").c_str(), 1);
    // Two separate presses of J, so the run with the switch has to report two shots and the run
    // without it none.
    testsupport::WriteText(dir + "/keys.replay", "wait 0.1\nkey J\nwait 0.1\nkey J\nwait 0.1\n");
    // Both runs write the same state.json, so each result is read before the next run replaces it.
    for (const bool developer : {true, false}) {
        std::vector<std::string> args = {
            "--headless",         "--scene",     "GamePlay",         "--replay",
            dir + "/keys.replay", "--state-out", dir + "/state.json"};
        if (developer) args.push_back("--developer");
        const auto run = testsupport::RunProcess(testsupport::GameBinary(), args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const testsupport::Json state =
            testsupport::ParseState(testsupport::ReadText(dir + "/state.json"));
        const testsupport::Json& shots = state["platform"]["screenshots"];
        ASSERT_EQ(shots.size(), developer ? 2u : 0u) << state;
        for (size_t i = 0; i < shots.size(); ++i) {
            const std::string path = shots[i]["path"];
            const std::string name = "/Gun/" + std::to_string(i + 1) + ".png";
            // Searching backwards from position 0 can only match at the very start, so a result of
            // 0 means the path begins with the user folder.
            EXPECT_EQ(path.rfind(dir + "/user/", 0), 0u) << path;
            EXPECT_EQ(path.substr(path.size() - name.size()), name) << path;
            EXPECT_EQ(shots[i]["superSize"], 4) << state;
        }
    }
}

}  // namespace
}  // namespace presentationtest
