// The master volume: the settings panel's row and the keys step it, mute it and keep it in the
// settings store; the device hears every change.

#include <gtest/gtest.h>

#include "engine/SettingsStore.h"
#include "game/state/MasterVolume.h"
#include "tests/flow/FlowFixture.h"

namespace flowtest {
namespace {

class MasterVolumeTest : public FlowFixture {
  protected:
    std::string Shown() {
        engine::SceneObject* value = Object("VolumeValue");
        return value != nullptr ? value->GetComponent<engine::Text>()->text : "(not on screen)";
    }
    void Key(const char* name) {
        Frame([name](engine::Input& in) { in.PressKey(name); });
        Frame([name](engine::Input& in) { in.ReleaseKey(name); });
    }
};

TEST_F(MasterVolumeTest, TheSettingsRowStepsMutesAndKeepsTheLevel) {
    Press("SettingButton");
    EXPECT_EQ(Shown(), "100%");
    Press("VolumeUpButton");  // already full
    EXPECT_FLOAT_EQ(device.Record().masterVolume, 1.0f);
    for (int i = 0; i < 3; ++i)
        Press("VolumeDownButton");
    EXPECT_EQ(Shown(), "70%");
    EXPECT_NEAR(device.Record().masterVolume, 0.7f, 1e-5f);
    EXPECT_NEAR(world.Settings().GetFloat(game::MasterVolume::LEVEL_KEY), 0.7f, 1e-5f);

    Press("MuteButton");
    EXPECT_EQ(Shown(), "Muted");
    EXPECT_EQ(device.Record().masterVolume, 0.0f);
    EXPECT_EQ(world.Settings().GetInt(game::MasterVolume::MUTE_KEY), 1);
    EXPECT_EQ(Object("MuteButton")->FindChild("Text")->GetComponent<engine::Text>()->text,
              "Unmute");
    // A step of the level brings the sound back at the new level.
    Press("VolumeUpButton");
    EXPECT_EQ(Shown(), "80%");
    EXPECT_NEAR(device.Record().masterVolume, 0.8f, 1e-5f);
    // Ten steps down from anywhere is silence, not a rounding crumb above it.
    for (int i = 0; i < 10; ++i)
        Press("VolumeDownButton");
    EXPECT_EQ(Shown(), "0%");
    EXPECT_EQ(device.Record().masterVolume, 0.0f);
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(MasterVolumeTest, TheKeysWorkOnEveryScreenAndTheRowFollowsThem) {
    Key("-");
    Key("Keypad -");
    EXPECT_NEAR(device.Record().masterVolume, 0.8f, 1e-5f);
    Key("=");
    EXPECT_NEAR(device.Record().masterVolume, 0.9f, 1e-5f);
    Key("M");
    EXPECT_EQ(device.Record().masterVolume, 0.0f);
    Press("SettingButton");
    EXPECT_EQ(Shown(), "Muted");
    Key("M");
    EXPECT_EQ(Shown(), "90%");
    EXPECT_NEAR(device.Record().masterVolume, 0.9f, 1e-5f);
}

TEST_F(MasterVolumeTest, AKeptLevelIsWhatTheNextSceneStartsWith) {
    world.Settings().SetFloat(game::MasterVolume::LEVEL_KEY, 0.3f);
    world.Settings().SetInt(game::MasterVolume::MUTE_KEY, 0);
    ASSERT_TRUE(world.LoadSceneNow("GamePlay"));
    Frames(2);
    EXPECT_NEAR(device.Record().masterVolume, 0.3f, 1e-5f);
    Press("SettingButton");
    EXPECT_EQ(Shown(), "30%");
}

}  // namespace
}  // namespace flowtest
