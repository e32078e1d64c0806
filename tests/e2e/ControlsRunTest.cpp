// The controls as a player's script drives them: clicks go through the UI routing of the real
// binary, and the log and the state dump tell what happened.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunProcess.h"

namespace {

using testsupport::GameBinary;
using testsupport::RunProcess;

// Runs the real game binary headless on replay scripts and judges each run from the outside, by
// its exit code, its error output and the files it leaves. The state dump is searched as plain
// text and not parsed, so the expected fragments have to match its spelling and spacing exactly.
// ControlEntry narrows such a search to one control, because a label like "On" may belong to
// several.
std::string Replay(const std::string& name) {
    return std::string(GUNSIM_E2E_REPLAYS) + "/" + name;
}

bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

/// The object of the control named `name` in the state dump's "ui"."controls" list.
std::string ControlEntry(const std::string& state, const std::string& name) {
    // Works only while "name" is the first key of the entry and no spaces are written between the
    // tokens.
    const size_t at = state.find("{\"name\":\"" + name + "\"");
    if (at == std::string::npos) return "";
    // Cuts at the first closing brace, so an entry must not hold a nested object before the fields
    // a test looks for.
    return state.substr(at, state.find('}', at) - at + 1);
}

TEST(ControlsRunTest, TheSettingTogglesLogInOrderVibrateOnceAndShowTheirLabels) {
    const std::string dir = testsupport::FreshFolder("toggles");
    const auto run = RunProcess(
        GameBinary(), {"--headless", "--seed", "5", "--replay", Replay("settings_toggles.replay"),
                       "--log-out", dir + "/log.txt", "--state-out", dir + "/state.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = testsupport::ReadText(dir + "/log.txt");
    const size_t off = log.find("Vibration : False");
    const size_t on = log.find("Vibration : True");
    const size_t shell = log.find("Shell Noise : False");
    ASSERT_NE(off, std::string::npos) << log;
    ASSERT_NE(on, std::string::npos) << log;
    ASSERT_NE(shell, std::string::npos) << log;
    EXPECT_LT(off, on);
    EXPECT_LT(on, shell);
    // Searching from just past the start of the "True" line finds any further vibration toggle, on
    // or off.
    EXPECT_EQ(log.find("Vibration : ", on + 1), std::string::npos) << "more toggles than clicks";
    // The tabs around the level match only the level column, so a message that merely contains the
    // word does not count.
    EXPECT_FALSE(Has(log, "\terror\t")) << log;

    const std::string state = testsupport::ReadText(dir + "/state.json");
    // The setting was toggled twice, off and on again, but the device vibrated once.
    EXPECT_TRUE(Has(state, R"("vibrations":1)")) << state;
    EXPECT_TRUE(Has(state, R"("vibration":true)")) << state;
    EXPECT_TRUE(Has(state, R"("shellNoise":false)")) << state;
    EXPECT_TRUE(Has(ControlEntry(state, "VibrationButton"), R"("label":"On")")) << state;
    EXPECT_TRUE(Has(ControlEntry(state, "ShellNoiseButton"), R"("label":"Off")")) << state;
}

TEST(ControlsRunTest, YesQuitsAtTheEndOfThatFrameAndTheRestOfTheReplayDoesNotRun) {
    const std::string dir = testsupport::FreshFolder("quit");
    // A file left by an earlier run would look as if the commands after the quit had been carried
    // out.
    std::filesystem::remove("after_quit.json");  // the replay names it relative to the run
    const auto run =
        RunProcess(GameBinary(), {"--headless", "--replay", Replay("quit.replay"), "--log-out",
                                  dir + "/log.txt", "--state-out", dir + "/state.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string state = testsupport::ReadText(dir + "/state.json");
    EXPECT_TRUE(Has(state, R"("quit":true)")) << state;
    EXPECT_TRUE(Has(state, R"("activePanels":["BackCanvas/ExitPanel"])")) << state;
    // The "state" and "click" commands after the quit never ran.
    EXPECT_EQ(testsupport::ReadText("after_quit.json"), "");
    // Looked for in the log's folder as well as in the working folder; empty text means that no
    // such file was written.
    EXPECT_EQ(testsupport::ReadText(dir + "/after_quit.json"), "");
}

TEST(ControlsRunTest, ClickingAControlThatIsNotOnScreenFailsTheReplayWithFileAndLine) {
    const auto run =
        RunProcess(GameBinary(), {"--headless", "--replay", Replay("fire_no_click.replay")});
    // A failed replay has an exit code of its own, and the message names the script, the line in
    // it and the command.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(Has(run.err, "fire_no_click.replay:3: click FireButton")) << run.err;
}

}  // namespace
