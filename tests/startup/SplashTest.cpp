// Start-up: one instance for the run, screen kept awake, full screen, the splash for its life
// time, then the hand-over to a panel or a scene.

#include <set>

#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameStatus.h"
#include "tests/startup/GameFixture.h"

namespace gametest {
namespace {

using game::ScreenManager;

struct ManagerSetup {
    bool isSplash = true;
    std::string splash = "SplashPanel";
    std::string trigger = "LoadingPanel";
    bool triggerIsScene = false;
    float lifeTime = 4.0f;
};

void BuildStartScene(engine::Scene& scene, const ManagerSetup& setup) {
    engine::SceneObject* canvas = scene.Create("Canvas");
    scene.Create("SplashPanel", canvas)->SetActive(false);
    scene.Create("LoadingPanel", canvas);
    scene.Create("OtherPanel", canvas);
    auto* manager = scene.Create("ScreenManager")->AddComponent<ScreenManager>();
    manager->isSplash = setup.isSplash;
    manager->canvas = "Canvas";
    manager->splash = setup.splash;
    manager->trigger = setup.trigger;
    manager->triggerIsScene = setup.triggerIsScene;
    manager->lifeTime = setup.lifeTime;
}

class SplashTest : public GameFixture {
  protected:
    void Use(const ManagerSetup& setup) {
        world.Scenes().Register("Start", [setup](engine::Scene& s) { BuildStartScene(s, setup); });
        world.Scenes().Register("Next", [](engine::Scene& s) { s.Create("NextRoot"); });
        ASSERT_TRUE(world.LoadSceneNow("Start"));
    }
    bool Shown(const char* panel) {
        engine::SceneObject* p = world.Find("Canvas")->FindChild(panel);
        return p != nullptr && p->ActiveSelf();
    }
    std::vector<std::string> ShownPanels() {
        std::vector<std::string> shown;
        for (auto* p : world.Find("Canvas")->Children()) {
            if (p->ActiveSelf()) shown.push_back(p->Name());
        }
        return shown;
    }
};

TEST_F(SplashTest, TheBootSceneShowsTheSplashForFourSecondsThenTheLoadingPanel) {
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    EXPECT_EQ(device.Record().sleepTimeout, -1);
    EXPECT_TRUE(device.Record().fullScreen);
    // The splash goes up in frame 0 and the hand-over is due four seconds of game time later.
    int handedOverAt = -1;
    for (int frame = 0; frame < 300 && handedOverAt < 0; ++frame) {
        world.Step(DT);
        const bool splash = Shown("SplashPanel");
        const bool loading = Shown("LoadingPanel");
        ASSERT_NE(splash, loading) << "frame " << frame;
        if (loading) handedOverAt = frame;
    }
    EXPECT_EQ(handedOverAt, 240);
    EXPECT_TRUE(ScreenManager::SplashShown);
    EXPECT_EQ(ScreenManager::Instance->CurrentScreen(), "LoadingPanel");
    // Start-up switches its own way, so the game's screen stays at its default.
    EXPECT_EQ(game::GameStatus::CurrentScreen, "SplashPanel");
    EXPECT_EQ(Errors(), 0);
}

// The desktop host makes these ahead, beside the graphics driver's loading: they must be what
// the first frame plays, or that frame makes them itself before its picture.
TEST_F(SplashTest, TheSoundsMadeAheadForBootAreTheOnesItsFirstFramePlays) {
    const std::vector<const engine::AudioClip*> ahead = content::FirstSounds("Boot");
    for (const engine::AudioClip* clip : ahead)
        EXPECT_FALSE(clip->Made()) << clip->name << ": naming a sound does not make it";
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    world.Step(DT);
    std::set<const engine::AudioClip*> played;
    for (const engine::AudioSource* source : world.FindObjectsOfType<engine::AudioSource>()) {
        if (source->IsPlaying()) played.insert(source->Clip());
    }
    EXPECT_FALSE(played.empty()) << "the splash's sound";
    EXPECT_EQ(std::set<const engine::AudioClip*>(ahead.begin(), ahead.end()), played);
}

TEST_F(SplashTest, AReloadedCopyRemovesItselfAndShowsTheHandOverAtOnce) {
    Use({});
    ScreenManager* first = ScreenManager::Instance.Get();
    Frames(250);
    ASSERT_TRUE(Shown("LoadingPanel"));
    world.Find("Canvas")->FindChild("LoadingPanel")->SetActive(false);

    ASSERT_TRUE(world.LoadSceneNow("Start"));
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"LoadingPanel"});
    Frames(300);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"LoadingPanel"});  // no second splash
    EXPECT_EQ(ScreenManager::Instance.Get(), first);
    EXPECT_EQ(world.FindObjectsOfType<ScreenManager>().size(), 1u);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SplashTest, ASceneTriggerLoadsThatSceneAndTheInstanceSurvives) {
    Use({.trigger = "Next", .triggerIsScene = true, .lifeTime = 1.0f});
    Frames(59);
    EXPECT_EQ(world.ActiveSceneName(), "Start");
    Frames(2);
    EXPECT_EQ(world.ActiveSceneName(), "Next");
    EXPECT_NE(world.Find("NextRoot"), nullptr);
    EXPECT_NE(world.Find("ScreenManager"), nullptr);
    EXPECT_TRUE(ScreenManager::SplashShown);
}

struct OddCase {
    const char* what;
    ManagerSetup setup;
    std::vector<std::string> shownAfter;
    bool splashShown;
    int errors;
};

class OddSetupTest : public SplashTest, public ::testing::WithParamInterface<OddCase> {};

TEST_P(OddSetupTest, EndsWithoutAHandOver) {
    const OddCase& c = GetParam();
    Use(c.setup);
    Frames(300);
    EXPECT_EQ(ShownPanels(), c.shownAfter);
    EXPECT_EQ(ScreenManager::SplashShown, c.splashShown);
    EXPECT_EQ(Errors(), c.errors);
    if (c.errors > 0) {
        EXPECT_EQ(memory->Count("Invalid name for parent or for : Nope."), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddSetupTest,
    ::testing::Values(
        // Shows nothing of its own and never marks the splash as shown.
        OddCase{"NoSplash", {.isSplash = false}, {"LoadingPanel", "OtherPanel"}, false, 0},
        // The splash simply stays; not a fault.
        OddCase{"EmptyTrigger", {.trigger = ""}, {"SplashPanel"}, true, 0},
        // All panels were hidden before the lookup failed; the hand-over is never scheduled.
        OddCase{"MissingSplash", {.splash = "Nope"}, {}, false, 1}),
    [](const ::testing::TestParamInfo<OddCase>& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace gametest
