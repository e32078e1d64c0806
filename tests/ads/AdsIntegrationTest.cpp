// The ad manager: registration, requests, the notification log lines, game time around an
// interstitial, reloading after a failure, and the GameStatus hooks that reach it.

#include "adsdk/AdNetwork.h"
#include "adsdk/AdRequest.h"
#include "adsdk/InterstitialAd.h"
#include "engine/SettingsStore.h"
#include "game/ads/AdsIntegration.h"
#include "game/ads/Google.h"
#include "game/ads/TestAdOverlay.h"
#include "game/ads/TestIdentity.h"
#include "game/state/GameStatus.h"
#include "tests/ads/AdsFixture.h"

namespace adstest {
namespace {

using game::AdsIntegration;

class AdsIntegrationTest : public AdsFixture {
  protected:
    // Returns a manager whose creation hook has already run, so both placements have been
    // requested but neither has loaded; a test that needs them loaded calls UntilLoaded.
    AdsIntegration* MakeManager(bool testMode = true, std::string bannerId = "banner-unit",
                                std::string interstitialId = "interstitial-unit") {
        engine::SceneObject* object = world.CreateObject("AdsIntegration");
        // Settings are scene data: set before the creation hook runs.
        object->SetActive(false);
        auto* ads = object->AddComponent<AdsIntegration>();
        ads->testMode = testMode;
        ads->Banner_Id = std::move(bannerId);
        ads->Interstitial_Id = std::move(interstitialId);
        object->SetActive(true);
        return ads;
    }

    /// Loads, shows and closes one interstitial; each step's notifications arrive next frame.
    void ShowAndCloseInterstitial(AdsIntegration& ads) {
        // Needs a load already under way or finished, since nothing here requests one. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        UntilLoaded();
        ASSERT_TRUE(ads.IsInterstitialLoaded());
        ads.ShowInterstitial();
        Frames(1);
        // Closing goes through the network because it stands for the player's act, not the
        // manager's.
        ASSERT_TRUE(network->CloseInterstitial());
        Frames(1);
    }
};

TEST_F(AdsIntegrationTest, RegistrationCreatesAndLoadsBothPlacementsWithTheTestIdentity) {
    AdsIntegration* ads = MakeManager();
    EXPECT_EQ(AdsIntegration::Instance.Get(), ads);
    EXPECT_TRUE(ads->Object().SurvivesSceneLoads());
    const std::string identity = game::TestIdentityOf(ANDROID_ID);
    // Checked before a frame runs: the requests go out during registration itself, the banner's
    // first and the interstitial's second.
    ASSERT_EQ(network->Requests().size(), 2u);
    EXPECT_EQ(network->Requests()[0].adUnitId, "banner-unit");
    EXPECT_EQ(network->Requests()[0].format, adsdk::AdFormat::Banner);
    EXPECT_EQ(network->Requests()[1].adUnitId, "interstitial-unit");
    for (const auto& request : network->Requests()) {
        // The fixture puts ANDROID_ID in the environment before the manager exists, which is what
        // makes the identity predictable here.
        EXPECT_EQ(request.testDevices, (std::vector<std::string>{"SIMULATOR", identity}));
    }
    EXPECT_EQ(ads->InterstitialsCreated(), 1);

    UntilLoaded();
    EXPECT_EQ(memory->Count("HandleAdLoaded event received."), 1);
    EXPECT_EQ(memory->Count("HandleInterstitialLoaded event received."), 1);
    // Created and loaded, but the banner waits for the game to show it.
    EXPECT_TRUE(ads->Banner()->IsLoaded());
    EXPECT_FALSE(ads->Banner()->IsShown());
}

// Turning test mode off changes the second entry of the device list but not the list's length.
TEST_F(AdsIntegrationTest, WithoutTestModeTheRequestStillListsTwoDevices) {
    AdsIntegration* ads = MakeManager(false);
    for (const auto& request : network->Requests()) {
        EXPECT_EQ(request.testDevices, (std::vector<std::string>{"SIMULATOR", ""}));
    }
    // Asks the manager as well, because the loop above checks nothing if no request was made.
    EXPECT_EQ(ads->LastTestDevices(), (std::vector<std::string>{"SIMULATOR", ""}));
}

TEST_F(AdsIntegrationTest, ALaterCopyDestroysItselfAndCreatesNothing) {
    AdsIntegration* first = MakeManager();
    const size_t requests = network->Requests().size();
    engine::SceneObject* copyObject = world.CreateObject("AdsIntegration");
    // This object is active, unlike the one in MakeManager, so the creation hook runs inside
    // AddComponent and the copy has already given way when the call returns.
    auto* copy = copyObject->AddComponent<AdsIntegration>();
    EXPECT_TRUE(copyObject->IsDestroyPending());
    // The copy is read before the next frame, while its destruction is still only pending.
    EXPECT_EQ(copy->Banner(), nullptr);
    EXPECT_EQ(copy->Interstitial(), nullptr);
    EXPECT_EQ(network->Requests().size(), requests);
    Frames(1);
    EXPECT_EQ(AdsIntegration::Instance.Get(), first);
    // One line for two managers shows that the copy stopped before writing its own device line.
    EXPECT_EQ(memory->Count("Device ID : " + first->DeviceId()), 1);
}

TEST_F(AdsIntegrationTest, OpeningStopsTimeAndCloseLogsBothLinesThenRunsTheListeners) {
    AdsIntegration* ads = MakeManager();
    // The listener writes to the same log as the manager, so its place can be compared with the
    // manager's lines by index.
    ads->AddAdCompleted([this](AdsIntegration& sender, const game::AdEventArgs&) {
        log.Info(sender.Object().Name() + " listener ran");
    });
    UntilLoaded();
    ads->ShowInterstitial();
    // Showing does not stop time by itself. The opened notification does, and it arrives at the
    // start of the next frame.
    EXPECT_EQ(world.TimeScale(), 1.0);
    Frames(1);
    EXPECT_EQ(memory->Count("HandleInterstitialOpened event received"), 1);
    EXPECT_EQ(world.TimeScale(), 0.0);
    EXPECT_TRUE(ads->Interstitial()->IsShowing());

    ASSERT_TRUE(network->CloseInterstitial());
    Frames(1);
    const int closing = IndexOf("HandleInterstitialClosing event received");
    const int closed = IndexOf("HandleInterstitialClosed event received");
    const int listener = IndexOf("AdsIntegration listener ran");
    ASSERT_GE(closing, 0);
    // Exact neighbours, not just the right order: closing at n, closed at n + 1 and the listener
    // at n + 2, with no other line between them.
    EXPECT_EQ(closed, closing + 1);
    EXPECT_EQ(listener, closed + 1);
    EXPECT_EQ(memory->Count("AdsIntegration listener ran"), 1);
    // Nothing on the ads side starts time again.
    EXPECT_EQ(world.TimeScale(), 0.0);
}

// Opening the interstitial sets the time scale to 0, so the value after closing tells whether
// Google set it back. Only a stored 1 does; a missing key and other values leave the game stopped.
TEST_F(AdsIntegrationTest, GoogleRestartsTimeOnCloseOnlyWhenReturnCodeIsOne) {
    const struct {
        const char* name;
        std::optional<int> returnCode;
        double timeScaleAfterClose;
    } cases[] = {{"absent", std::nullopt, 0.0}, {"zero", 0, 0.0}, {"two", 2, 0.0}, {"one", 1, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the key, so "absent" really is absent and no case reads the
        // value of the one before.
        world.Settings().DeleteKey("ReturnCode");
        if (c.returnCode) world.Settings().SetInt("ReturnCode", *c.returnCode);
        AdsIntegration* ads = AdsIntegration::Instance.Get();
        // True on the first pass only. Later passes reuse the same manager and Google, which keeps
        // a single listener subscribed for all four cases.
        if (ads == nullptr) {
            ads = MakeManager();
            world.CreateObject("Google")->AddComponent<game::Google>()->admob =
                ads->RefAs<AdsIntegration>();
            Frames(1);  // Google subscribes before its first frame
            EXPECT_EQ(ads->AdCompletedCount(), 1u);
        }
        // A shown interstitial is used up, so each later pass needs a fresh placement before the
        // helper can show one.
        ads->LoadInterstitial();
        ShowAndCloseInterstitial(*ads);
        EXPECT_EQ(world.TimeScale(), c.timeScaleAfterClose);
        // Without this the 0.0 left by "absent" would let "zero" and "two" pass even if opening no
        // longer stopped time.
        world.SetTimeScale(1.0);
    }
}

TEST_F(AdsIntegrationTest, GoogleWithoutAnAdManagerWritesOneErrorAndTheGameGoesOn) {
    world.CreateObject("Google")->AddComponent<game::Google>();
    // Several frames, so an error repeated on each frame would be counted more than once.
    Frames(3);
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(AdsIntegrationTest, LoadInterstitialKeepsALoadedOneAndReplacesOneThatIsNot) {
    AdsIntegration* ads = MakeManager();
    UntilLoaded();
    const adsdk::InterstitialAd* loaded = ads->Interstitial();
    ads->LoadInterstitial();
    // The same pointer and an unchanged count together show that the loaded ad was kept rather
    // than rebuilt.
    EXPECT_EQ(ads->Interstitial(), loaded);
    EXPECT_EQ(ads->InterstitialsCreated(), 1);

    // Shown, the ad is used up: the next load makes a new placement, whose notifications are
    // logged once each.
    ads->ShowInterstitial();
    // The opened notification has to be delivered before the close, and the close before the next
    // load; each takes one frame.
    Frames(1);
    network->CloseInterstitial();
    Frames(1);
    ads->LoadInterstitial();
    EXPECT_EQ(ads->InterstitialsCreated(), 2);
    EXPECT_NE(ads->Interstitial(), nullptr);
    UntilLoaded();
    // One line from each of the two placements. A handler attached twice would push the count past
    // 2. The opened count stays at 1 because the second placement is never shown.
    EXPECT_EQ(memory->Count("HandleInterstitialLoaded event received."), 2);
    EXPECT_EQ(memory->Count("HandleInterstitialOpened event received"), 1);
}

TEST_F(AdsIntegrationTest, ShowingAnInterstitialThatHasNotLoadedShowsNothingWithOneLine) {
    AdsIntegration* ads = MakeManager();
    // Taken after registration has written its own lines, so the difference counts only what
    // ShowInterstitial writes.
    const size_t before = memory->Lines().size();
    ads->ShowInterstitial();
    EXPECT_EQ(memory->Lines().size(), before + 1);
    EXPECT_EQ(memory->Lines().back().level, engine::LogLevel::Info);
    // Notifications wait for a frame, so one must pass before the absence of an opened line means
    // anything.
    Frames(1);
    EXPECT_FALSE(ads->Interstitial()->IsShowing());
    EXPECT_EQ(memory->Count("HandleInterstitialOpened event received"), 0);
    EXPECT_EQ(world.TimeScale(), 1.0);
}

TEST_F(AdsIntegrationTest, OneBannerCloseLogsClosingThenClosed) {
    AdsIntegration* ads = MakeManager();
    UntilLoaded();
    ads->ShowBanner();
    // The player taps the strip and comes back from its page.
    auto* banner = const_cast<adsdk::BannerView*>(ads->Banner());
    ASSERT_TRUE(banner->Click());
    Frames(1);
    ASSERT_TRUE(banner->Close());
    Frames(1);
    const int opened = IndexOf("HandleAdOpened event received");
    const int left = IndexOf("HandleAdLeftApplication event received");
    const int closing = IndexOf("HandleAdClosing event received");
    ASSERT_GE(opened, 0);
    // Other lines may fall between these, so only the order is held. As opened is at least 0, a
    // missing line, which gives -1, fails here too.
    EXPECT_GT(left, opened);
    EXPECT_GT(closing, left);
    // Closed must follow closing directly. If both were missing this would compare -1 with 0 and
    // fail as well.
    EXPECT_EQ(IndexOf("HandleAdClosed event received"), closing + 1);
}

TEST_F(AdsIntegrationTest, OnAdCompletedWithNoListenerDoesNothing) {
    AdsIntegration* ads = MakeManager();
    EXPECT_EQ(ads->AdCompletedCount(), 0u);
    // The close reaches the point where listeners would run, here with an empty list; the closed
    // line proves that it got that far.
    ShowAndCloseInterstitial(*ads);
    EXPECT_EQ(memory->Count("HandleInterstitialClosed event received"), 1);
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(AdsIntegrationTest, GameStatusHooksReachTheAdManager) {
    AdsIntegration* ads = MakeManager();
    UntilLoaded();
    // The hooks are static and are given no manager. The banner answers at once, while the
    // interstitial below needs a frame before its opening stops time.
    game::GameStatus::ShowBanner();
    EXPECT_TRUE(ads->Banner()->IsOnScreen());
    game::GameStatus::HideBanner();
    EXPECT_FALSE(ads->Banner()->IsShown());
    game::GameStatus::ShowInterstitial();
    Frames(1);
    EXPECT_TRUE(ads->Interstitial()->IsShowing());
    EXPECT_EQ(world.TimeScale(), 0.0);
}

// Uses no fixture, so no manager or ad network is set up here. Four hooks give four errors, and
// they land in the log handed to this world.
TEST(AdsHooksWithoutManagerTest, EachHookWritesOneErrorLineAndNothingBreaks) {
    platform::HeadlessPlatform device;
    engine::Log log;
    auto memory = std::make_shared<engine::MemorySink>();
    log.AddSink(memory);
    engine::World world(device, log, 1);
    game::GameStatus::ShowBanner();
    game::GameStatus::HideBanner();
    game::GameStatus::ShowInterstitial();
    game::GameStatus::AdsStartMainMenu();
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 4);
}

// With a fill rate of 0 a load of a valid unit fails, and the message is a text the tests can look
// for in the log.
adsdk::AdNetworkSettings NoFill() {
    adsdk::AdNetworkSettings settings;
    settings.fillRate = 0.0;
    settings.noFillMessage = "No fill (test)";
    return settings;
}

class AdsFailureTest : public AdsFixture {
  protected:
    // The settings go through the constructor because the fixture builds the network there, before
    // a test body could change them.
    AdsFailureTest() : AdsFixture(NoFill()) {}
};

TEST_F(AdsFailureTest, AFailedLoadIsLoggedAndTheNextLoadMakesANewPlacement) {
    engine::SceneObject* object = world.CreateObject("AdsIntegration");
    object->SetActive(false);
    auto* ads = object->AddComponent<AdsIntegration>();
    ads->Banner_Id = "banner-unit";
    ads->Interstitial_Id = "interstitial-unit";
    object->SetActive(true);
    UntilLoaded();
    EXPECT_EQ(
        memory->Count("HandleInterstitialFailedToLoad event received with message: No fill (test)"),
        1);
    EXPECT_EQ(memory->Count("HandleFailedToReceiveAd event received with message: No fill (test)"),
              1);
    // Both placements have now had their answer, so this means failed rather than still loading.
    EXPECT_FALSE(ads->IsInterstitialLoaded());

    const adsdk::InterstitialAd* failed = ads->Interstitial();
    // Called by the test, as the game would: the count reaches 2 only through this call. The
    // replacement goes to the same unit as the first.
    ads->LoadInterstitial();
    EXPECT_EQ(ads->InterstitialsCreated(), 2);
    EXPECT_NE(ads->Interstitial(), failed);
    EXPECT_EQ(network->Requests().back().adUnitId, "interstitial-unit");
    UntilLoaded();
    // One failure from each placement, 1 + 1. A replaced placement that was still being heard
    // could add a third.
    EXPECT_EQ(
        memory->Count("HandleInterstitialFailedToLoad event received with message: No fill (test)"),
        2);
    // The failed one said nothing more once it was replaced.
    EXPECT_EQ(network->PendingCount(), 0u);
}

TEST_F(AdsFailureTest, AnEmptyAdUnitIdFailsWithTheNetworksMessage) {
    // Added to an active object, so the hook runs before any unit id is set. This network also has
    // no fill, and the expected message shows that the id check is reported ahead of it.
    world.CreateObject("AdsIntegration")->AddComponent<AdsIntegration>();
    UntilLoaded();
    EXPECT_EQ(
        memory->Count(std::string("HandleInterstitialFailedToLoad event received with message: ") +
                      adsdk::INVALID_AD_UNIT_MESSAGE),
        1);
    EXPECT_EQ(memory->Count(std::string("HandleFailedToReceiveAd event received with message: ") +
                            adsdk::INVALID_AD_UNIT_MESSAGE),
              1);
}

TEST_F(AdsIntegrationTest, TheInterstitialOnShowTakesTheDevicesTapsAndBackKey) {
    // Nothing on show: the game has every press.
    EXPECT_FALSE(game::TestAdTakesTap(0.5f, 0.5f));
    // The return value tells whether the ad used the press; false leaves it to the game.
    EXPECT_FALSE(game::TestAdTakesBack());
    const adsdk::AdRequest request = adsdk::AdRequest::Builder().AddTestDevice("SIMULATOR").Build();
    // These placements sit directly on the fixture's network, with no manager. Both are loaded up
    // front so that a single wait serves the two halves of the test.
    adsdk::InterstitialAd first("first", network);
    adsdk::InterstitialAd second("second", network);
    first.LoadAd(request);
    second.LoadAd(request);
    UntilLoaded();
    ASSERT_TRUE(first.Show());
    // A tap on the ad is the ad's and leaves it up; the back key closes it.
    EXPECT_TRUE(game::TestAdTakesTap(0.5f, 0.5f));
    EXPECT_TRUE(first.IsShowing());
    EXPECT_TRUE(game::TestAdTakesBack());
    // Checked without running a frame: the showing state changes at once, and only the
    // notifications wait.
    EXPECT_FALSE(first.IsShowing());
    EXPECT_FALSE(game::TestAdTakesBack());
    // Lets the first ad's close notifications arrive before the second one is shown.
    Frames(1);
    // A tap on its close box closes it too.
    ASSERT_TRUE(second.Show());
    const adsdk::NormalizedRect close = adsdk::AdNetwork::CloseButtonRect();
    // Aims at the middle of the box, taken from the network's own rectangle, so the test follows
    // the box if it moves.
    EXPECT_TRUE(game::TestAdTakesTap(close.x + close.width / 2.0f, close.y + close.height / 2.0f));
    EXPECT_FALSE(second.IsShowing());
    EXPECT_FALSE(game::TestAdTakesTap(0.5f, 0.5f));
}

}  // namespace
}  // namespace adstest
