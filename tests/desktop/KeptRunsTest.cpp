// The windowed game (SDL's offscreen video driver, no --offscreen) remembers the player: the
// switches and the volume set in one run are on the settings panel of the next, and not with
// --fresh; each run leaves its log in the state folder. An offscreen run keeps nothing.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/desktop/GamePlayRun.h"
#include "tests/support/RunProcess.h"

namespace {

using nlohmann::json;

// Runs the game binary as a separate process for each step, so whatever one run passes to the next
// has to go through files. SetUp points the home, config, state and data folders into the test's
// fresh folder and writes two replays: one changes the settings, the other only opens the panel.
// Run plays one of them and parses the state dump, which ExpectSwitches and VolumeShown then
// compare with the expected settings. The order of runs inside a test matters, because each starts
// from what the earlier ones left.
class KeptRunsTest : public desktoptest::GamePlayRun {
  protected:
    KeptRunsTest() : GamePlayRun("kept-runs") {}

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("HOME", folder_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (folder_ + "/state").c_str(), 1);
        ::setenv("GUNSIM_DATA_DIR", (folder_ + "/data").c_str(), 1);
        // Both switches start on and the volume at 100%, so one click on each leaves them off and
        // the volume at 90%.
        WriteReplay("switch.replay",
                    "until MainMenuPanel 5\n"
                    "click SettingButton\n"
                    "until SettingPanel 5\n"
                    "wait 0.3\n"
                    "click VibrationButton\n"
                    "wait 0.3\n"
                    "click ShellNoiseButton\n"
                    "wait 0.3\n"
                    "click VolumeDownButton\n"
                    "wait 0.3\n");
        // Opens the same panel but presses none of its controls, so the dump shows what the run
        // started with.
        WriteReplay("look.replay",
                    "until MainMenuPanel 5\n"
                    "click SettingButton\n"
                    "until SettingPanel 5\n"
                    "wait 0.3\n");
    }

    // The state at the end of a windowed run.
    json Run(const std::string& replay, std::vector<std::string> extra = {}) {
        const std::string state = folder_ + "/state.json";
        // The path is the same for every run; a dump left by the previous one could otherwise be
        // read as this run's result.
        std::filesystem::remove(state);
        std::vector<std::string> args = {"--windowed", "--size", "320x180", "--state-out", state};
        // The extras come after --windowed, so an offscreen run is given both flags, with
        // --offscreen later.
        args.insert(args.end(), extra.begin(), extra.end());
        const testsupport::ProcessResult run = RunGamePlay(replay, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ParseState(testsupport::ReadText(state));
    }

    // A missing control is recorded as a failure and gives an empty object, so the caller's
    // value() lookups fall back to "" and fail their comparisons instead of throwing.
    static json Switch(const json& dump, const std::string& name) {
        for (const json& control : dump.at("ui").at("controls")) {
            if (control.at("name") == name) return control;
        }
        ADD_FAILURE() << "no control " << name << " in the dump";
        return json::object();
    }

    // The settings panel's volume level as drawn (the window's own section of the dump).
    static std::string VolumeShown(const json& dump) {
        for (const json& widget : dump.at("screen").at("widgets")) {
            if (widget.at("name") == "VolumeValue") return widget.at("text");
        }
        // Returned instead of a level, so the caller's comparison fails with a readable reason.
        return "no VolumeValue on screen";
    }

    // Checks the game's own flags and what the panel shows for them, since either could change
    // without the other. With on false, VibrationButton needs the label Off and the sprite
    // VibrationButtonOff.
    static void ExpectSwitches(const json& dump, bool on, const std::string& when) {
        EXPECT_EQ(dump.at("vibration"), on) << when;
        EXPECT_EQ(dump.at("shellNoise"), on) << when;
        const std::string label = on ? "On" : "Off";
        for (const std::string name : {"VibrationButton", "ShellNoiseButton"}) {
            const json control = Switch(dump, name);
            EXPECT_EQ(control.value("label", ""), label) << name << " " << when;
            EXPECT_EQ(control.value("sprite", ""), name + label) << name << " " << when;
        }
    }
};

TEST_F(KeptRunsTest, ChoicesOfOneWindowedRunAreThereInTheNextAndNotWithFresh) {
    json first = Run("look.replay");
    ExpectSwitches(first, true, "at a first start");
    EXPECT_EQ(VolumeShown(first), "100%");
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/config/gunsim/choices.txt"))
        << "a first start that changes nothing writes nothing";

    ExpectSwitches(Run("switch.replay"), false, "right after switching both off");
    // Read before the next run, which replaces the log.
    const std::string log = testsupport::ReadText(folder_ + "/state/gunsim/last.log");
    EXPECT_NE(log.find("Vibration : False"), std::string::npos) << log;
    EXPECT_NE(log.find("Shell Noise : False"), std::string::npos) << log;

    json next = Run("look.replay");
    ExpectSwitches(next, false, "at the next start");
    EXPECT_EQ(VolumeShown(next), "90%");
    // This run pressed no switch, so a Vibration line here could only be left over from the run
    // before.
    EXPECT_EQ(testsupport::ReadText(folder_ + "/state/gunsim/last.log").find("Vibration : "),
              std::string::npos)
        << "last.log is the last run's alone";
    // Comes last, when switched-off choices are already kept: on and 100% here mean they were
    // ignored, not that there were none.
    json fresh = Run("look.replay", {"--fresh"});
    ExpectSwitches(fresh, true, "with --fresh");
    EXPECT_EQ(VolumeShown(fresh), "100%");
}

TEST_F(KeptRunsTest, AnOffscreenRunKeepsNothingAndWritesNoLastLog) {
    // The switches must still work within the run; otherwise the missing files below would prove
    // nothing.
    ExpectSwitches(Run("switch.replay", {"--offscreen"}), false, "offscreen, switched off");
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/config/gunsim"));
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/data/settings.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/state/gunsim"));
    // Both switches are on again, so the earlier offscreen run's choices did not carry over.
    ExpectSwitches(Run("look.replay", {"--offscreen"}), true, "the next offscreen run");
}

}  // namespace
