// The replay's pointer commands reach the controls through the UI routing, as a finger would.

#include "tests/controls/ControlsFixture.h"

#include "app/Replay.h"
#include "game/state/GameStatus.h"

#include <cstdio>
#include <functional>

namespace {

using controlstest::ControlsFixture;

class ReplayPointerTest : public ControlsFixture {
  protected:
    ReplayPointerTest() {
        EXPECT_TRUE(world.LoadSceneNow("GamePlay"));
        Frames(1);
        game::GameStatus::SetCanvasScreen("BackCanvas", "SettingPanel");
    }

    /// "X Y" of the control's centre in replay coordinates (0..1, origin top left).
    std::string At(const std::string& control) {
        const auto centre = engine::UiSystem::Of(world).ControlCentre(control);
        EXPECT_TRUE(centre.has_value()) << control;
        if (!centre) return "0 0";
        char text[64];
        std::snprintf(text, sizeof text, "%.6f %.6f", static_cast<double>(centre->x / 1280.0f),
                      static_cast<double>(1.0f - centre->y / 720.0f));
        return text;
    }

    /// Runs the script to its end (and a few frames for the last press's action).
    int Play(const std::string& text, std::function<bool(const std::string&)> shown = {}) {
        app::ReplayScript script;
        std::string error;
        EXPECT_TRUE(app::ParseReplay("test.replay", text, script, error)) << error;
        app::ReplayHost host;
        host.controlCentre = [this](const std::string& name, glm::vec2& centre) {
            const auto found = engine::UiSystem::Of(world).ControlCentre(name);
            if (found) centre = *found;
            return found.has_value();
        };
        host.controlShown = std::move(shown);
        app::ReplayPlayer player(std::move(script), std::move(host));
        world.SetInputFeeder([this, &player](engine::Input& in) { player.FrameStart(world, in); });
        for (int i = 0; i < 600 && !player.Finished() && player.FailureCode() == 0; ++i)
            Frames(1);
        Frames(3);
        world.SetInputFeeder(nullptr);
        return player.FailureCode();
    }

    int Toggles() {
        int count = 0;
        for (const auto& line : memory->Lines())
            count += line.text.starts_with("Vibration : ");
        return count;
    }
};

TEST_F(ReplayPointerTest, EveryPointerCommandPressesTheControlUnderIt) {
    struct Case {
        std::string script;
        int toggles;
    };
    const Case cases[] = {
        {"click VibrationButton\n", 1},
        {"press VibrationButton\nwait 0.3\nrelease VibrationButton\n", 1},
        {"hold VibrationButton 0.5\n", 1},
        {"tap " + At("VibrationButton") + "\n", 1},
        {"touch " + At("VibrationButton") + " 0.4\n", 1},
        {"mouse " + At("VibrationButton") + "\n", 1},
        // Let go over another control: neither one is pressed.
        {"press VibrationButton\nrelease ShellNoiseButton\n", 0},
        // Back to back: the second click waits for the first one's release, which is seen
        // over the first control, not the second.
        {"click VibrationButton\nclick ShellNoiseButton\n", 1},
        {"click VibrationButton\nwait 0.1\nclick VibrationButton\n", 2},
        // A tap on no control presses nothing.
        {"tap 0.02 0.5\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const int before = Toggles();
        EXPECT_EQ(Play(c.script), 0);
        EXPECT_EQ(Toggles() - before, c.toggles);
        EXPECT_EQ(Errors(), 0);
    }
    EXPECT_EQ(InfoLines("Shell Noise"), "Shell Noise : False\n");
}

TEST_F(ReplayPointerTest, AClickOnAControlThatIsNotShownFailsTheScript) {
    EXPECT_EQ(Play("click YesButton\n"), 3);
    EXPECT_EQ(Toggles(), 0);
}

// A control the last frame did not draw is not yet where the player will see it: the click waits
// for it to be drawn, and gives up with the not-on-screen code after a second.
TEST_F(ReplayPointerTest, AClickWaitsForItsControlToBeDrawn) {
    int asked = 0;
    EXPECT_EQ(Play("click VibrationButton\n", [&asked](const std::string&) { return ++asked > 5; }),
              0);
    EXPECT_EQ(asked, 6) << "asked once a frame until it was drawn, then pressed";
    EXPECT_EQ(Toggles(), 1);
    EXPECT_EQ(Play("click VibrationButton\n", [](const std::string&) { return false; }), 3);
    EXPECT_EQ(Toggles(), 1) << "never drawn, never pressed";
}

}  // namespace
