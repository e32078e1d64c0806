// Game-wide state: defaults, save paths per device kind, the interface sounds and their index.

#include "engine/audio/AudioSource.h"
#include "engine/Resources.h"
#include "game/state/AudioList.h"
#include "game/state/Constant.h"
#include "game/state/GameStatus.h"
#include "tests/startup/GameFixture.h"

namespace gametest {
namespace {

using game::GameStatus;

// One device setup and the whole path expected for "x.txt". The path a kind must not use is set to
// "/ignored", so reading the wrong one shows in the result.
struct SavePathCase {
    const char* what;
    engine::PlatformKind kind;
    std::string dataPath;
    std::string persistentPath;
    std::string expected;
};

// Not built on GameFixture, since each row needs a device of its own kind and the test body makes
// the device and the world itself.
class SavePathTest : public ::testing::TestWithParam<SavePathCase> {};

TEST_P(SavePathTest, FollowsTheDeviceKind) {
    const SavePathCase& c = GetParam();
    platform::HeadlessConfig config;
    config.kind = c.kind;
    config.dataPath = c.dataPath;
    config.persistentDataPath = c.persistentPath;
    // GetSavePath takes nothing but a file name, so the kind and paths have to reach it through
    // the world made here. The device and the log come first because the world is built on them
    // and must be destroyed before them.
    platform::HeadlessPlatform device(config);
    engine::Log log;
    engine::World world(device, log);
    EXPECT_EQ(GameStatus::GetSavePath("x.txt"), c.expected);
}

// IPhone drops the last two parts of the data path and adds Documents: /var/app/Game.app/Data
// becomes /var/app/Documents. Android drops the last part of the persistent path, and Desktop the
// last part of the data path. A data path without a slash has nothing to drop and is used whole,
// giving data/x.txt.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SavePathTest,
    ::testing::Values(SavePathCase{"IPhone", engine::PlatformKind::IPhone, "/var/app/Game.app/Data",
                                   "/ignored", "/var/app/Documents/x.txt"},
                      SavePathCase{"Android", engine::PlatformKind::Android, "/ignored",
                                   "/storage/emulated/0/Android/data/app/files",
                                   "/storage/emulated/0/Android/data/app/x.txt"},
                      SavePathCase{"Desktop", engine::PlatformKind::Desktop,
                                   "/home/p/.local/share/gunsim/data", "/ignored",
                                   "/home/p/.local/share/gunsim/x.txt"},
                      SavePathCase{"DesktopWithoutSlash", engine::PlatformKind::Desktop, "data",
                                   "/ignored", "data/x.txt"}),
    [](const ::testing::TestParamInfo<SavePathCase>& param) {
        // gtest takes this as part of the test's name, so it must be unique among the rows and
        // hold no spaces or punctuation.
        return std::string(param.param.what);
    });

class GameStateTest : public GameFixture {
  protected:
    // The source is given the address of the fixture's one clip, so a second call in the same test
    // rewrites the clip for the earlier source too. A test that needs two different sounds needs a
    // second clip. The length is in seconds.
    engine::AudioSource* AddSound(const char* name, double length) {
        clip = {name, length, nullptr};
        auto* source = world.CreateObject(name)->AddComponent<engine::AudioSource>();
        source->SetClip(&clip);
        return source;
    }
    engine::AudioClip clip;
};

// These are statics shared by the whole process, and other tests here change them, so the defaults
// hold only if they are put back between tests.
TEST_F(GameStateTest, DefaultsAtFirstUse) {
    EXPECT_EQ(GameStatus::GamePlayVisits, 0);
    EXPECT_TRUE(GameStatus::Vibration);
    EXPECT_TRUE(GameStatus::ShellNoise);
    EXPECT_EQ(GameStatus::CurrentScreen, "SplashPanel");
    EXPECT_EQ(GameStatus::Message, "CONGRATULATION! SURVIVAL MODE HAS BEEN UNLOCKED.");
    EXPECT_FLOAT_EQ(game::Constant::WeaponPlayPosition.x, 3.3f);
    EXPECT_FLOAT_EQ(game::Constant::WeaponPlayPosition.z, -2.0f);
}

TEST_F(GameStateTest, StateOutlivesSceneLoads) {
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    // Each value differs from its default, so a scene load that reset the state would be noticed.
    GameStatus::GamePlayVisits = 3;
    GameStatus::Vibration = false;
    GameStatus::ShellNoise = false;
    GameStatus::CurrentScreen = "SettingPanel";
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    // The frames let the reloaded scene's objects run as well, in case the reset came from them
    // and not from the load.
    Frames(2);
    EXPECT_EQ(GameStatus::GamePlayVisits, 3);
    EXPECT_FALSE(GameStatus::Vibration);
    EXPECT_FALSE(GameStatus::ShellNoise);
    EXPECT_EQ(GameStatus::CurrentScreen, "SettingPanel");
}

TEST_F(GameStateTest, PlayAudioLetsAPlayingSoundFinishAndFrequentlyRestartsIt) {
    engine::AudioSource* click = AddSound("Audio1", 0.5);
    ASSERT_TRUE(game::AudioList::PlayAudio("Audio1"));
    // Ten frames of 1/60 s are about 0.17 s: inside the 0.5 s sound, so it is still playing, and
    // past the 0.1 s checked below. A restart by the second PlayAudio would put the time back to
    // 0.
    Frames(10);
    ASSERT_TRUE(game::AudioList::PlayAudio("Audio1"));
    EXPECT_EQ(click->PlayCount(), 1);
    EXPECT_GT(click->PlaybackTime(), 0.1);

    ASSERT_TRUE(game::AudioList::PlayAudioFrequently("Audio1"));
    EXPECT_EQ(click->PlayCount(), 2);
    // No frame runs after the restart, so the time is exactly 0.
    EXPECT_EQ(click->PlaybackTime(), 0.0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GameStateTest, PlayAudioWithoutTheSoundWritesOneError) {
    EXPECT_FALSE(game::AudioList::PlayAudio("Audio7"));
    world.CreateObject("Audio2");  // there, but silent
    EXPECT_FALSE(game::AudioList::PlayAudioFrequently("Audio2"));
    AddSound("Audio1", 0.1)->Object().SetActive(false);  // inactive objects are not found
    EXPECT_FALSE(game::AudioList::PlayAudio("Audio1"));
    // One error from each call: no such object, an object without an AudioSource, and an object
    // that is inactive.
    EXPECT_EQ(Errors(), 3);
}

TEST_F(GameStateTest, AudioIndexWrapsWithinThreeToSix) {
    game::AudioList list;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        list.IncrementAudioIndex();
        seen.push_back(game::AudioList::AudioIndex);
    }
    // The first step gives 4, so the index stood at 3. Going up from 6 returns to 3, and the step
    // down after that goes from 3 back to 6.
    EXPECT_EQ(seen, (std::vector<int>{4, 5, 6, 3}));
    list.DecrementAudioIndex();
    EXPECT_EQ(game::AudioList::AudioIndex, 6);
}

TEST_F(GameStateTest, UpdateVolumeReachesActiveSourcesOnly) {
    engine::AudioSource* on = AddSound("Audio1", 1.0);
    auto* off = world.CreateObject("Hidden")->AddComponent<engine::AudioSource>();
    off->Object().SetActive(false);
    GameStatus::UpdateVolume(0.25f);
    EXPECT_FLOAT_EQ(on->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(off->Volume(), 1.0f);
    // UpdateVolume passes its argument on to the sources and leaves the stored Volume as it was.
    // The inactive source keeps 1.0 as well.
    EXPECT_FLOAT_EQ(GameStatus::Volume, 1.0f);
}

TEST_F(GameStateTest, PauseAndResumeSetTheTimeScale) {
    GameStatus::Pause();
    // Read without stepping a frame, so the scale has to change within the call itself.
    EXPECT_EQ(world.TimeScale(), 0.0);
    GameStatus::Resume();
    EXPECT_EQ(world.TimeScale(), 1.0);
}

}  // namespace
}  // namespace gametest
