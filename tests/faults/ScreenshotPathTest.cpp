// The developer's screenshot key on every kind of device, with save folders whose paths hold
// spaces, quotes and ".." steps: every shot lands in "Gun" inside the save folder, under a plain
// numbered name, and nothing is made anywhere else.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "content/Presentation.h"
#include "content/Scenes.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/state/GameStatus.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/RunProcess.h"

namespace {

namespace fs = std::filesystem;

// One row of the test's table. The path that a row is about carries the odd spelling and the other
// one is "unused": desktop and iPhone rows vary the data folder, Android rows the persistent one.
struct DeviceCase {
    const char* label;
    engine::PlatformKind kind;
    /// The device's data folder, below the test's own folder.
    const char* dataPath;
    /// Its persistent data folder, below the test's own folder.
    const char* persistentPath;
};

// Walks all levels below root, without root itself. The walk throws if root is missing, so the
// folder has to exist before the first call.
std::set<fs::path> EverythingUnder(const fs::path& root) {
    std::set<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        found.insert(entry.path());
    return found;
}

class ScreenshotPathTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(ScreenshotPathTest, EveryShotStaysInTheGunFolderOfTheSaveFolder) {
    const DeviceCase& c = GetParam();
    const fs::path root = testsupport::FreshFolder(std::string("shots_") + c.label);
    platform::HeadlessConfig config;
    config.kind = c.kind;
    config.dataPath = (root / c.dataPath).string();
    config.persistentDataPath = (root / c.persistentPath).string();
    config.identityFolder = (root / "identity").string();
    // All the folders are made before the device starts, the "unused" one too, so that none of
    // them can count as new later on.
    for (const std::string& folder :
         {config.identityFolder, config.dataPath, config.persistentDataPath})
        fs::create_directories(folder);
    platform::HeadlessPlatform device(config);
    engine::Log log;
    auto memory = std::make_shared<engine::MemorySink>();
    log.AddSink(memory);
    engine::World world(device, log, 1);
    world.SetSettings(std::make_unique<engine::SettingsStore>());
    content::RegisterScenes(world.Scenes());
    content::SetDeveloperKeys(true);
    ASSERT_TRUE(world.LoadSceneNow("GamePlay"));
    world.Step(1.0 / 60.0);

    // Only the folder of the probe path matters. Resolving it turns "a/../b/./Data" into "b/Data",
    // and works even while the last parts do not exist yet; the shot paths are resolved the same
    // way before they are compared.
    const fs::path saveFolder =
        fs::weakly_canonical(game::GameStatus::GetSavePath("probe")).parent_path();
    fs::create_directories(saveFolder);
    // Taken after the save folder is made and the scene has run a frame, so that what the shots
    // add is the only difference.
    const std::set<fs::path> before = EverythingUnder(root);
    bool down = false;
    // The feeder flips the key at each step: down on frame 0, up on frame 1, and so on. The 40
    // frames below therefore hold 20 separate presses, and each must give one shot.
    world.SetInputFeeder([&down](engine::Input& input) {
        down = !down;
        if (down) {
            input.PressKey("J");
        } else {
            input.ReleaseKey("J");
        }
    });
    for (int frame = 0; frame < 40; ++frame)
        world.Step(1.0 / 60.0);

    const auto& shots = device.Record().screenshots;
    // Stops here on a wrong count, since with no shots the loop below would pass without checking
    // anything.
    ASSERT_EQ(shots.size(), 20u);
    // The whole name has to match: "7.png" and "10.png" pass, "0.png" and "07.png" do not.
    const std::regex numbered("[1-9][0-9]*\\.png");
    for (const auto& shot : shots) {
        const fs::path path = fs::weakly_canonical(shot.path);
        EXPECT_EQ(path.parent_path(), saveFolder / "Gun") << shot.path;
        EXPECT_TRUE(std::regex_match(path.filename().string(), numbered)) << shot.path;
    }
    // The shot folder is all that is new; nothing beside or above the save folder.
    for (const fs::path& made : EverythingUnder(root)) {
        // Both listings start from the same root, so their paths are spelled alike and can be
        // looked up directly. An image file written to disk would fail here as well: the shots are
        // read from the device's record.
        if (before.contains(made)) continue;
        EXPECT_EQ(fs::weakly_canonical(made), saveFolder / "Gun") << made;
    }
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ScreenshotPathTest,
    ::testing::Values(
        DeviceCase{"desktop", engine::PlatformKind::Desktop, "game files/it's \"Data\"; $(x)",
                   "unused"},
        DeviceCase{"desktop_dotdot", engine::PlatformKind::Desktop, "a/../b/./Data", "unused"},
        DeviceCase{"android", engine::PlatformKind::Android, "unused",
                   "sd card/com.gunsmith/files"},
        DeviceCase{"android_dotdot", engine::PlatformKind::Android, "unused", "x/../sd/./files"},
        DeviceCase{"iphone", engine::PlatformKind::IPhone, "Apps/Game.app/Data", "unused"}),
    [](const ::testing::TestParamInfo<DeviceCase>& device) {
        // The label becomes part of the test's name, so it has to be unique and may hold only
        // letters, digits and underscores.
        return std::string(device.param.label);
    });

}  // namespace
