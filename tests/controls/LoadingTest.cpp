// The loading panel of the Boot scene: the bar fills at a random pace and "GamePlay" takes over
// once it is full and the scene is ready.

#include "tests/controls/ControlsFixture.h"

#include "engine/Ref.h"
#include "game/screens/ScreenManager.h"
#include "game/state/ScreenList.h"

namespace {

using controlstest::ControlsFixture;

// The splash's 4 s end with frame 240 (the 241st): its hand-over is due at the end of 4 s.
constexpr int SPLASH_FRAMES = 241;
constexpr int MAX_FRAMES = 60 * 40;

class LoadingTest : public ControlsFixture {
  protected:
    explicit LoadingTest(bool registerScenes = true) : ControlsFixture(registerScenes) {
        if (!registerScenes) world.Scenes().Register("Boot", content::BuildBootScene);
        EXPECT_TRUE(world.LoadSceneNow("Boot"));
        dispatcher = Dispatcher()->RefAs<game::DynamicButtonClick>();
    }
    engine::SceneObject* LoadingPanel() {
        return world.Find("Canvas")->FindChild(game::ScreenList::LOADING);
    }
    float Fill() { return ImageOf("Value")->fillAmount; }
    float Percentage() { return dispatcher->Percentage(); }
    int Loads() {
        int count = 0;
        for (const auto& line : memory->Lines())
            count += line.text == "Scene \"GamePlay\" loaded";
        return count;
    }
    /// Runs until the loading panel has been up for `frames` frames.
    void IntoLoading(int frames) {
        Frames(SPLASH_FRAMES);
        ASSERT_TRUE(LoadingPanel()->ActiveSelf());
        Frames(frames);
    }

    engine::Ref<game::DynamicButtonClick> dispatcher;
};

TEST_F(LoadingTest, GamePlayTakesOverWithinAFewFramesOfTheBarReachingAHundred) {
    int shownFrame = -1;
    int fullFrame = -1;
    int takeoverFrame = -1;
    float lastFill = 0.0f;
    for (int frame = 0; frame < MAX_FRAMES && takeoverFrame < 0; ++frame) {
        Frames(1);
        if (world.ActiveSceneName() == "GamePlay") {
            takeoverFrame = frame;
            break;
        }
        if (shownFrame < 0 && LoadingPanel()->ActiveSelf()) {
            // The splash hands over after the frame steps: the load is not begun yet.
            shownFrame = frame;
            EXPECT_FALSE(dispatcher->LoadStarted());
            continue;
        }
        if (shownFrame < 0) {
            EXPECT_FALSE(dispatcher->LoadStarted());
            continue;
        }
        // The first frame step that sees the panel begins the load.
        if (frame == shownFrame + 1) {
            EXPECT_TRUE(dispatcher->LoadStarted());
        }
        EXPECT_GE(Fill(), lastFill) << "frame " << frame;
        EXPECT_NEAR(ImageOf("Value")->ShownFill(), std::min(1.0f, Percentage() / 100.0f), 1e-6f);
        lastFill = Fill();
        if (fullFrame >= 0 && frame == fullFrame + 1) {
            // The step after the bar passed 100 puts it back to exactly full.
            EXPECT_EQ(Percentage(), 100.0f);
            EXPECT_EQ(Fill(), 1.0f);
        }
        if (fullFrame < 0 && Percentage() >= 100.0f) fullFrame = frame;
    }
    ASSERT_EQ(shownFrame, SPLASH_FRAMES - 1);
    ASSERT_GT(fullFrame, 0);
    ASSERT_GT(takeoverFrame, 0) << "GamePlay never took over";
    // 5 to 30 percent a second: between 3 1/3 and 20 seconds of bar.
    EXPECT_GE(fullFrame - shownFrame, 200);
    EXPECT_LE(fullFrame - shownFrame, 1200);
    EXPECT_GT(takeoverFrame, fullFrame);
    EXPECT_LE(takeoverFrame - fullFrame, 5);
    // The new scene's copy of the start-up component shows the main menu.
    EXPECT_TRUE(world.Find(game::ScreenList::MAIN_MENU) != nullptr);
    EXPECT_EQ(world.Find(game::ScreenList::SPLASH), nullptr);
    EXPECT_EQ(Loads(), 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LoadingTest, HidingThePanelPausesTheBarAndShowingItResumesWithoutASecondLoad) {
    IntoLoading(60);
    const float paused = Percentage();
    ASSERT_GT(paused, 0.0f);
    ASSERT_LT(paused, 100.0f);
    LoadingPanel()->SetActive(false);
    Frames(30 * 60);
    EXPECT_EQ(Percentage(), paused);
    EXPECT_EQ(world.ActiveSceneName(), "Boot");

    LoadingPanel()->SetActive(true);
    Frames(1);
    EXPECT_GT(Percentage(), paused);
    Frames(25 * 60);
    EXPECT_EQ(world.ActiveSceneName(), "GamePlay");
    EXPECT_EQ(Loads(), 1);
}

TEST_F(LoadingTest, ATimeScaleOfZeroHoldsTheBarAndTheSwitch) {
    IntoLoading(60);
    world.SetTimeScale(0.0);
    const float held = Percentage();
    Frames(30 * 60);
    EXPECT_EQ(Percentage(), held);
    EXPECT_EQ(world.ActiveSceneName(), "Boot");
    world.SetTimeScale(1.0);
    Frames(25 * 60);
    EXPECT_EQ(world.ActiveSceneName(), "GamePlay");
}

class LoadingStartTest : public ControlsFixture {};

TEST_F(LoadingStartTest, ASceneThatStartsWithThePanelShownBeginsTheLoadInItsFirstFrame) {
    // No splash this time: the start-up component leaves the panels as the scene has them.
    game::ScreenManager::SplashShown = true;
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    world.Find("Canvas")->FindChild(game::ScreenList::LOADING)->SetActive(true);
    auto dispatcher = Dispatcher()->RefAs<game::DynamicButtonClick>();
    EXPECT_FALSE(dispatcher->LoadStarted());
    Frames(1);
    EXPECT_TRUE(dispatcher->LoadStarted());
    EXPECT_GT(dispatcher->Percentage(), 0.0f);
}

class LoadingWithoutGamePlayTest : public LoadingTest {
  protected:
    LoadingWithoutGamePlayTest() : LoadingTest(false) {}
};

TEST_F(LoadingWithoutGamePlayTest, TheFullBarStaysOnScreenWithOneErrorLine) {
    IntoLoading(30 * 60);
    EXPECT_EQ(world.ActiveSceneName(), "Boot");
    EXPECT_TRUE(LoadingPanel()->ActiveSelf());
    EXPECT_EQ(Percentage(), 100.0f);
    EXPECT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(memory->Contains("GamePlay"));
}

}  // namespace
