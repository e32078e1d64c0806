// Ads at awkward times: a network so slow that its answers arrive only after "Boot" has handed
// over to "GamePlay", and an interstitial that opens and closes while the loading bar's background
// load is running. The game goes on, the ad manager keeps its listeners, game time ends as the ad
// rules leave it, and nothing is logged as an error.

#include "tests/flow/FlowFixture.h"

#include "engine/SettingsStore.h"
#include "game/ads/AdLogLines.h"
#include "game/screens/ScreenManager.h"
#include "game/state/ScreenList.h"

namespace {

using flowtest::DT;

size_t ListenerCount() {
    return game::AdsIntegration::Instance.Get()->AdCompletedCount();
}

adsdk::AdNetworkSettings Slow() {
    adsdk::AdNetworkSettings ads;
    // Well past the splash and the loading bar: the game reaches its menus within about 15 s.
    ads.latencySeconds = 40.0;
    return ads;
}

class SlowAdsTest : public flowtest::FlowFixture {
  protected:
    SlowAdsTest() : FlowFixture(Slow()) {}
};

TEST_F(SlowAdsTest, AnswersThatArriveAfterTheSceneChangeReachTheAdManagerOfTheNewScene) {
    ASSERT_LT(world.RealTime(), Slow().latencySeconds) << "the menus came later than the ads";
    ASSERT_FALSE(Ads().IsInterstitialLoaded());
    EXPECT_FALSE(memory->Contains(game::adlog::AD_LOADED));
    const size_t listeners = ListenerCount();
    ASSERT_GE(listeners, 1u);

    // The player goes on meanwhile: a gun pick and a shot.
    ToSelection();
    Pick("Weapon5");
    Press("FireButton");
    // The main menu asked for a fresh interstitial in place of the one still on its way; that one
    // too is answered a latency after it was asked for.
    const double asked = world.RealTime();
    while (world.RealTime() < asked + Slow().latencySeconds + 1.0 && !Ads().IsInterstitialLoaded())
        Frames(1);

    EXPECT_TRUE(Ads().IsInterstitialLoaded());
    EXPECT_TRUE(memory->Contains(game::adlog::INTERSTITIAL_LOADED));
    EXPECT_TRUE(memory->Contains(game::adlog::AD_LOADED));
    EXPECT_EQ(ListenerCount(), listeners);
    EXPECT_EQ(world.TimeScale(), 1.0);
    // The late interstitial still opens, stops time, and a press brings time back.
    Escape();
    EXPECT_TRUE(BannerShown()) << "the late banner is not back with the selection";
    game::GameStatus::ShowInterstitial();
    Frames(1);
    ASSERT_TRUE(InterstitialShowing());
    EXPECT_EQ(world.TimeScale(), 0.0);
    ASSERT_TRUE(network->CloseInterstitial());
    Frames(2);
    EXPECT_EQ(world.TimeScale(), 0.0);  // ReturnCode is not 1: time waits for the next press
    Press("Weapon5");
    EXPECT_EQ(world.TimeScale(), 1.0);
    EXPECT_EQ(ListenerCount(), listeners);
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

// The start-up scene only, held at the loading bar with its background load of "GamePlay" begun.
class AdDuringLoadTest : public testsupport::DrivenWorld {
  protected:
    AdDuringLoadTest() : DrivenWorldOn({.seed = 3}) {
        ::setenv("GUNSIM_ANDROID_ID", "9774d56d682e549c", 1);
        network = std::make_shared<adsdk::AdNetwork>(adsdk::AdNetworkSettings{});
        adsdk::AdNetwork::SetDefault(network);
        world.AddFrameStartHook([this] { network->DeliverDue(world.RealTime()); });
        content::RegisterResources();
        content::RegisterScenes(world.Scenes());
        engine::UiSystem::Of(world);
        EXPECT_TRUE(world.LoadSceneNow("Boot"));
        dispatcher = world.Find("ButtonHandler")
                         ->GetComponent<game::DynamicButtonClick>()
                         ->RefAs<game::DynamicButtonClick>();
        for (int i = 0; i < 60 * 10 && !dispatcher->LoadStarted(); ++i)
            world.Step(DT);
    }
    ~AdDuringLoadTest() override { adsdk::AdNetwork::SetDefault(nullptr); }

    game::AdsIntegration& Ads() { return *game::AdsIntegration::Instance.Get(); }
    /// Opens the interstitial in the middle of the load and closes it again two seconds on.
    void InterstitialDuringTheLoad() {
        ASSERT_TRUE(dispatcher->LoadStarted());
        ASSERT_EQ(world.ActiveSceneName(), "Boot");
        ASSERT_TRUE(Ads().IsInterstitialLoaded());
        game::GameStatus::ShowInterstitial();
        Frames(1);
        ASSERT_TRUE(Ads().Interstitial()->IsShowing());
        EXPECT_EQ(world.TimeScale(), 0.0);
        barAtOpen = dispatcher->Percentage();
        Frames(120);
        EXPECT_EQ(dispatcher->Percentage(), barAtOpen) << "the bar ran on behind the ad";
        ASSERT_EQ(world.ActiveSceneName(), "Boot");
        ASSERT_TRUE(network->CloseInterstitial());
        Frames(1);
    }
    bool RunToGamePlay() {
        for (int i = 0; i < 60 * 40 && world.ActiveSceneName() != "GamePlay"; ++i)
            world.Step(DT);
        return world.ActiveSceneName() == "GamePlay";
    }

    std::shared_ptr<adsdk::AdNetwork> network;
    engine::Ref<game::DynamicButtonClick> dispatcher;
    float barAtOpen = 0.0f;
};

TEST_F(AdDuringLoadTest, WithReturnCodeOneTheCloseRestartsTimeAndTheLoadFinishes) {
    world.Settings().SetInt("ReturnCode", 1);
    const size_t listeners = ListenerCount();
    InterstitialDuringTheLoad();
    EXPECT_EQ(world.TimeScale(), 1.0);
    ASSERT_TRUE(RunToGamePlay()) << "the load never finished after the ad";
    EXPECT_EQ(ListenerCount(), listeners);
    EXPECT_TRUE(memory->Contains("Scene \"GamePlay\" loaded"));
    // The listener still answers the next interstitial in the new scene.
    Frames(60);
    ASSERT_TRUE(Ads().IsInterstitialLoaded());
    game::GameStatus::ShowInterstitial();
    Frames(1);
    EXPECT_EQ(world.TimeScale(), 0.0);
    ASSERT_TRUE(network->CloseInterstitial());
    Frames(1);
    EXPECT_EQ(world.TimeScale(), 1.0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AdDuringLoadTest, WithoutReturnCodeTimeStaysStoppedAndTheLoadWaitsWithoutError) {
    const size_t listeners = ListenerCount();
    InterstitialDuringTheLoad();
    Frames(300);
    EXPECT_EQ(world.TimeScale(), 0.0);
    EXPECT_EQ(world.ActiveSceneName(), "Boot");
    EXPECT_EQ(dispatcher->Percentage(), barAtOpen);
    EXPECT_EQ(ListenerCount(), listeners);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
