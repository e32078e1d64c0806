// The press routine of the control dispatcher: pressed look, click sound, time scale, two-frame
// block, then the action of the name; and what it does when the control goes missing.

#include "tests/controls/ControlsFixture.h"

#include "content/UiBuild.h"
#include "content/assets/SoundSynth.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/state/GameStatus.h"

namespace {

using controlstest::ControlsFixture;

bool PanelShown(engine::World& world, const char* panel) {
    engine::SceneObject* object = world.Find(panel);
    return object != nullptr && object->ActiveInHierarchy();
}

// The menus of the game itself, started straight on the main menu.
class MenuTest : public ControlsFixture {
  protected:
    MenuTest() {
        EXPECT_TRUE(world.LoadSceneNow("GamePlay"));
        Frames(1);
    }
    void ClickAndAct(const std::string& control) {
        Click(control);
        Frames(2);
    }
};

TEST_F(MenuTest, TheSettingTogglesSwitchLogAndVibrateFromTheirDefaults) {
    ClickAndAct("SettingButton");
    ASSERT_TRUE(PanelShown(world, "SettingPanel"));
    EXPECT_EQ(LabelOf("VibrationButton"), "On");
    EXPECT_EQ(SpriteOf("VibrationButton"), "VibrationButtonOn");

    ClickAndAct("VibrationButton");
    EXPECT_FALSE(game::GameStatus::Vibration);
    EXPECT_EQ(LabelOf("VibrationButton"), "Off");
    EXPECT_EQ(SpriteOf("VibrationButton"), "VibrationButtonOff");
    EXPECT_EQ(device.Record().vibrations, 0);

    ClickAndAct("VibrationButton");
    EXPECT_TRUE(game::GameStatus::Vibration);
    EXPECT_EQ(LabelOf("VibrationButton"), "On");
    EXPECT_EQ(SpriteOf("VibrationButton"), "VibrationButtonOn");
    EXPECT_EQ(device.Record().vibrations, 1);

    ClickAndAct("ShellNoiseButton");
    EXPECT_FALSE(game::GameStatus::ShellNoise);
    EXPECT_EQ(LabelOf("ShellNoiseButton"), "Off");
    EXPECT_EQ(SpriteOf("ShellNoiseButton"), "ShellNoiseButtonOff");
    EXPECT_EQ(device.Record().vibrations, 1);

    EXPECT_EQ(InfoLines(" : "), "Vibration : False\nVibration : True\nShell Noise : False\n");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MenuTest, MenuRowsSwitchTheBackCanvasPanels) {
    struct Step {
        const char* control;
        const char* panel;
    };
    const Step steps[] = {{"SettingButton", "SettingPanel"},
                          {"BackButton", "MainMenuPanel"},
                          {"ExitButton", "ExitPanel"},
                          {"NoButton", "MainMenuPanel"},
                          {"WeaponaryButton", "SelectWeaponPanel"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.control);
        ClickAndAct(step.control);
        EXPECT_TRUE(PanelShown(world, step.panel));
        EXPECT_EQ(game::GameStatus::CurrentScreen, step.panel);
    }
    EXPECT_EQ(Errors(), 0);
    EXPECT_FALSE(device.Record().quit);
}

TEST_F(MenuTest, YesOnTheExitQuestionAsksThePlatformToQuit) {
    ClickAndAct("ExitButton");
    Click("YesButton");
    Frames(1);
    EXPECT_FALSE(device.Record().quit);  // the action waits for the end of the feedback
    Frames(1);
    EXPECT_TRUE(device.Record().quit);
}

TEST_F(MenuTest, PressingAControlDuringItsBlockDoesNothingButAnotherControlRuns) {
    ClickAndAct("SettingButton");
    Click("VibrationButton");  // its routine is at step 0
    EXPECT_FALSE(ButtonOf("VibrationButton")->interactable);
    Click("VibrationButton");  // down at step 1, up at step 2's frame start: still blocked
    Frames(3);
    EXPECT_EQ(InfoLines("Vibration"), "Vibration : False\n");
    EXPECT_TRUE(ButtonOf("VibrationButton")->interactable);

    Click("VibrationButton");
    Click("ShellNoiseButton");  // while the vibration press is still in its feedback
    Frames(3);
    EXPECT_EQ(InfoLines(" : "), "Vibration : False\nVibration : True\nShell Noise : False\n");
}

TEST_F(MenuTest, APressSetsTheTimeScaleBackToOne) {
    world.SetTimeScale(0.0);
    Click("SettingButton");
    EXPECT_EQ(world.TimeScale(), 1.0);
    Frames(2);
    EXPECT_TRUE(PanelShown(world, "SettingPanel"));
}

// A small scene of chosen controls, for the names the game's menus do not show yet.
void BuildControlsScene(engine::Scene& scene, bool withClickSound) {
    engine::SceneObject* handler = scene.Create("ButtonHandler");
    auto* dispatcher = handler->AddComponent<game::DynamicButtonClick>();
    if (withClickSound) {
        scene.Create("Audio1")->AddComponent<engine::AudioSource>()->SetClip(
            engine::Resources::Get().LoadClip(content::CLICK_CLIP));
    }
    engine::SceneObject* canvas = content::AddCanvas(scene, "Canvas", 0);
    engine::SceneObject* panel =
        content::AddPanel(scene, canvas, "HudPanel", glm::vec4(0.0f), true);
    const char* names[] = {"FireButton",        "ReloadButton",    "Weapon3",
                           "LeaderBoardButton", "NameNobodyKnows", "SingleSemiButton"};
    float x = 100.0f;
    for (const char* name : names) {
        content::AddControl(scene, panel, name,
                            engine::UiAnchors::At({0.0f, 0.5f}, {150.0f, 80.0f}, {x, 0.0f}),
                            dispatcher, "LABEL");
        x += 180.0f;
    }
}

class PressTest : public ControlsFixture {
  protected:
    explicit PressTest(bool withClickSound = true) {
        world.Scenes().Register("Controls", [withClickSound](engine::Scene& scene) {
            BuildControlsScene(scene, withClickSound);
        });
        EXPECT_TRUE(world.LoadSceneNow("Controls"));
        Frames(1);
    }
    /// Error lines of the presses themselves: this scene has no gun rack and no ad manager, so
    /// the actions of the firing controls and the gun pick report those and are not counted.
    int PressErrors() const {
        int n = 0;
        for (const auto& line : memory->Lines()) {
            if (line.level != engine::LogLevel::Error) continue;
            if (line.text.find("\"GameObject\"") != std::string::npos) continue;
            if (line.text.find("ad manager") != std::string::npos) continue;
            ++n;
        }
        return n;
    }
};

TEST_F(PressTest, ThePressedLookLastsOneFrameAndTheControlIsBlockedForTwo) {
    Down("Weapon3");
    EXPECT_EQ(SpriteOf("Weapon3"), "Weapon3Off");  // nothing happens on the way down
    Up();
    EXPECT_EQ(SpriteOf("Weapon3"), "Weapon3On");
    EXPECT_FALSE(ButtonOf("Weapon3")->interactable);
    Frames(1);
    EXPECT_EQ(SpriteOf("Weapon3"), "Weapon3Off");
    EXPECT_FALSE(ButtonOf("Weapon3")->interactable);
    Frames(1);
    EXPECT_TRUE(ButtonOf("Weapon3")->interactable);
    EXPECT_EQ(PressErrors(), 0);
}

TEST_F(PressTest, OnlyTheNamedControlsPlayTheClick) {
    struct Case {
        const char* control;
        int clicks;
    };
    for (const Case& c :
         {Case{"FireButton", 0}, Case{"ReloadButton", 0}, Case{"Weapon3", 1},
          Case{"LeaderBoardButton", 0}, Case{"SingleSemiButton", 1}, Case{"NameNobodyKnows", 0}}) {
        SCOPED_TRACE(c.control);
        const int before = Clicks();
        Click(c.control);
        EXPECT_EQ(Clicks() - before, c.clicks);
        Frames(60);  // let the click end so the next one can start
        // Every control, listed or not, gets both looks and is unblocked; one whose looks are
        // not among the resources is left with no sprite.
        const bool hasLooks = engine::Resources::Get().LoadSprite(std::string("Texture/") +
                                                                  c.control + "Off") != nullptr;
        EXPECT_EQ(SpriteOf(c.control), hasLooks ? std::string(c.control) + "Off" : "");
        EXPECT_TRUE(ButtonOf(c.control)->interactable);
    }
    for (const char* name : {"FireButton", "ReloadButton", "NameNobodyKnows", "SomethingButton"}) {
        EXPECT_FALSE(game::DynamicButtonClick::PlaysClick(name)) << name;
    }
    for (const char* name : {"Weapon1", "Weapon17", "BackButton", "YesButton"}) {
        EXPECT_TRUE(game::DynamicButtonClick::PlaysClick(name)) << name;
    }
    for (const char* name : {"Weapon0", "Weapon18", "Weapon01", "Weapon", "weapon3"}) {
        EXPECT_FALSE(game::DynamicButtonClick::PlaysClick(name)) << name;
    }
    EXPECT_EQ(PressErrors(), 0);
}

TEST_F(PressTest, TheFireModeLabelIsRedInThePressFrameAndBlackAfter) {
    auto colour = [this] {
        return Object("SingleSemiButton")->FindChild("Text")->GetComponent<engine::Text>()->color;
    };
    Click("SingleSemiButton");
    EXPECT_EQ(colour(), glm::vec4(193.0f / 255.0f, 0.0f, 0.0f, 1.0f));
    Frames(1);
    EXPECT_EQ(colour(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(PressTest, AControlThatDisappearsMidPressEndsItsRoutineWithOneErrorLine) {
    Click("Weapon3");
    engine::SceneObject* control = Object("Weapon3");
    control->SetActive(false);
    Frames(5);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(memory->Contains("Weapon3"));
    // Shown again, it takes presses: a routine cut short does not leave it blocked for good.
    control->SetActive(true);
    EXPECT_TRUE(control->GetComponent<engine::Button>()->interactable);

    // Gone between the look and the action: the same single line.
    memory->Clear();
    Click("Weapon3");
    Frames(1);
    control->SetActive(false);
    Frames(3);
    EXPECT_EQ(Errors(), 1);
}

TEST_F(PressTest, AControlWithoutLooksOrButtonShowsNoSpriteAndEndsWithOneErrorLine) {
    engine::SceneObject* bare = world.CreateObject("Bare", Object("HudPanel"));
    auto* image = bare->AddComponent<engine::Image>();
    image->SetSprite("Texture/FireButtonOff");
    Dispatcher()->Click("Bare");
    // No "Texture/BareOn" among the resources: the image is left with no sprite.
    EXPECT_EQ(image->sprite, nullptr);
    Frames(3);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(memory->Contains("Bare"));
}

class PressWithoutSoundTest : public PressTest {
  protected:
    PressWithoutSoundTest() : PressTest(false) {}
};

TEST_F(PressWithoutSoundTest, AMissingClickSoundEndsThePressWithOneErrorLine) {
    Click("Weapon3");
    Frames(3);
    EXPECT_EQ(PressErrors(), 1);
    EXPECT_TRUE(memory->Contains("Audio1"));
    // The press stopped before blocking: the control still takes presses.
    EXPECT_TRUE(ButtonOf("Weapon3")->interactable);
    // A control that plays no click is not affected.
    Click("FireButton");
    Frames(3);
    EXPECT_EQ(PressErrors(), 1);
}

}  // namespace
