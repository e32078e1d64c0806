// Market: statics, store selection, placements by key, the splash hand-over, the interface pass,
// and the cases its set-up leaves open (bad indices, repeated keys).

#include "engine/ui/ImmediateGui.h"
#include "game/ads/Market.h"
#include "game/ads/TestIdentity.h"
#include "tests/ads/AdsFixture.h"

namespace adstest {
namespace {

using game::Market;

// Drives Market through a simulated ad network and checks its static settings, store selection,
// placements, splash and interface pass. MakeMarket fills in a component while its object is
// inactive and then activates it, at which point Market copies its settings into statics and makes
// one placement per key. The static calls then find placements by index into the key lists, while
// the store flags are read from the registered instance. Banner keys stand in the order Android,
// Amazon, iOS, so a store's index is also its place in the list.
const std::vector<std::string> BANNER_KEYS = {"android-b", "amazon-b", "ios-b"};
// Two keys per store in the same store order: Android has indices 0 and 1, Amazon 2 and 3, iOS 4
// and 5.
const std::vector<std::string> INTERSTITIAL_KEYS = {"android-i1", "android-i2", "amazon-i1",
                                                    "amazon-i2",  "ios-i1",     "ios-i2"};

class MarketTest : public AdsFixture {
  protected:
    MarketTest() {
        // The splash hands over to a panel of "BackCanvas".
        world.CreateObject("Canvas");
        // SplashPanel starts active and MainMenuPanel inactive, so the hand-over has to flip both
        // for the splash test to pass.
        engine::SceneObject* back = world.CreateObject("BackCanvas");
        world.CreateObject("SplashPanel", back);
        world.CreateObject("MainMenuPanel", back)->SetActive(false);
    }

    /// A Market made with `configure` applied before its creation hook, as a scene would.
    template <class Configure>
    Market* MakeMarket(Configure configure) {
        engine::SceneObject* object = world.CreateObject("Market");
        object->SetActive(false);
        auto* market = object->AddComponent<Market>();
        market->bannerKeys = BANNER_KEYS;
        market->interstitialKeys = INTERSTITIAL_KEYS;
        market->rateUsAndroid = "rate-android";
        market->moreAndroid = "more-android";
        market->rateUsAmazon = "rate-amazon";
        market->moreAmazon = "more-amazon";
        market->rateUsIOS = "rate-ios";
        market->moreIOS = "more-ios";
        market->debugLog = false;
        // Runs after the defaults above, so a test can override any of them, and before
        // activation, so the creation hook sees the final values.
        configure(*market);
        object->SetActive(true);
        return market;
    }
    Market* MakeMarket() {
        return MakeMarket([](Market&) {});
    }
};

TEST_F(MarketTest, CreationCopiesTheSettingsAndMakesOnePlacementPerKey) {
    MakeMarket([](Market& m) { m.testMode = false; });
    EXPECT_TRUE(Market::instance.Get()->Object().SurvivesSceneLoads());
    EXPECT_EQ(Market::DeviceID, game::TestIdentityOf(ANDROID_ID));
    EXPECT_FALSE(Market::TestMode);
    EXPECT_EQ(Market::BannerCount(), 3u);
    EXPECT_EQ(Market::InterstitialCount(), 6u);
    // Three banners and six interstitials, each requested once at creation.
    ASSERT_EQ(network->Requests().size(), 9u);
    for (const auto& request : network->Requests()) {
        EXPECT_EQ(request.testDevices, (std::vector<std::string>{"SIMULATOR", ""}));
    }
    // Banners are requested before interstitials, so requests 0 to 2 are the banners and request 3
    // is the first interstitial.
    EXPECT_EQ(network->Requests()[0].adUnitId, "android-b");
    EXPECT_EQ(network->Requests()[3].adUnitId, "android-i1");
    UntilLoaded();
    // No notification is subscribed and nothing is shown.
    EXPECT_FALSE(Market::FindBanner("android-b")->IsShown());
    EXPECT_TRUE(Market::FindInterstitial("ios-i2")->IsLoaded());
    EXPECT_EQ(memory->Count("HandleAdLoaded event received."), 0);
}

TEST_F(MarketTest, StoreSelectionFollowsTheFlagsOfTheRegisteredInstance) {
    // No Market yet: as a build with no store flag.
    EXPECT_EQ(Market::GetBannerIndex(), -1);
    // With no instance to ask, the getters return an empty optional, or -1 for the banner, instead
    // of failing.
    EXPECT_FALSE(Market::GetInterstitialsIndices());
    EXPECT_FALSE(Market::GetRateLink());

    Market* market = MakeMarket();
    // The rows with two flags set fix the precedence: Android wins over Amazon, and Amazon wins
    // over iOS.
    const struct {
        bool android, amazon, ios;
        int banner;
        std::optional<std::vector<int>> interstitials;
        std::optional<std::string> rate, more;
    } cases[] = {
        {true, false, false, 0, std::vector<int>{0, 1}, "rate-android", "more-android"},
        {false, true, false, 1, std::vector<int>{2, 3}, "rate-amazon", "more-amazon"},
        {false, false, true, 2, std::vector<int>{4, 5}, "rate-ios", "more-ios"},
        {true, true, false, 0, std::vector<int>{0, 1}, "rate-android", "more-android"},
        {false, true, true, 1, std::vector<int>{2, 3}, "rate-amazon", "more-amazon"},
        {false, false, false, -1, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.android << c.amazon << c.ios);
        // The flags are changed on the live instance without making it again, so the getters must
        // read them at each call and not keep a copy from creation.
        market->androidBuild = c.android;
        market->amazonBuild = c.amazon;
        market->iOSBuild = c.ios;
        EXPECT_EQ(Market::GetBannerIndex(), c.banner);
        EXPECT_EQ(Market::GetInterstitialsIndices(), c.interstitials);
        EXPECT_EQ(Market::GetRateLink(), c.rate);
        EXPECT_EQ(Market::GetMoreLink(), c.more);
    }
}

TEST_F(MarketTest, SplashHandsOverToThePanelAndThenShowsTheStoresBanner) {
    MakeMarket([](Market& m) {
        m.isSplash = true;
        m.trigger = "MainMenuPanel";
        m.lifeTime = 1.0f;
        m.amazonBuild = true;
    });
    // These 30 frames end before the one-second lifeTime runs out; the 40 that follow carry the
    // run past it.
    Frames(30);
    EXPECT_FALSE(Market::SplashShown);
    Frames(40);
    EXPECT_TRUE(Market::SplashShown);
    EXPECT_TRUE(world.Find("BackCanvas")->FindChild("MainMenuPanel")->ActiveSelf());
    EXPECT_FALSE(world.Find("BackCanvas")->FindChild("SplashPanel")->ActiveSelf());
    // The Amazon flag selects banner index 1, "amazon-b"; the other stores' banners must stay
    // hidden.
    EXPECT_TRUE(Market::FindBanner("amazon-b")->IsShown());
    EXPECT_FALSE(Market::FindBanner("android-b")->IsShown());
}

TEST_F(MarketTest, SplashWithASceneTriggerLoadsItAndShowsNoBanner) {
    bool built = false;
    world.Scenes().Register("Next", [&built](engine::Scene&) { built = true; });
    MakeMarket([](Market& m) {
        m.isSplash = true;
        m.triggerIsScene = true;
        m.trigger = "Next";
        m.lifeTime = 0.5f;
        m.androidBuild = true;
    });
    Frames(40);
    EXPECT_TRUE(built);
    EXPECT_EQ(world.ActiveSceneName(), "Next");
    // The Android flag does name a valid banner here, so it stays hidden because the trigger is a
    // scene, not for want of a store.
    EXPECT_FALSE(Market::FindBanner("android-b")->IsShown());
    // Market survives the load.
    EXPECT_NE(Market::instance.Get(), nullptr);
}

TEST_F(MarketTest, SplashWithNoStoreFlagWritesOneErrorAndShowsNoBanner) {
    MakeMarket([](Market& m) {
        m.isSplash = true;
        m.trigger = "MainMenuPanel";
        m.lifeTime = 0.1f;
    });
    Frames(20);
    EXPECT_TRUE(Market::SplashShown);
    // Without a store flag the banner index is -1, and the splash still passes it to ShowBanner,
    // which logs the error and shows nothing.
    EXPECT_EQ(memory->Count("No banner key at index -1 in the Market (ERROR: ShowBanner())."), 1);
    for (const auto& key : BANNER_KEYS)
        EXPECT_FALSE(Market::FindBanner(key)->IsShown());
}

TEST_F(MarketTest, IndicesOutsideTheKeyListsWriteOneErrorEachAndDoNothing) {
    MakeMarket();
    UntilLoaded();
    // Taken after the creation requests, so any later difference would come from the bad indices.
    const size_t requests = network->Requests().size();
    // Index 3 is the first one past the three banner keys, as 6 is for the six interstitial keys
    // in the next loop.
    for (int index : {-1, 3, 100})
        Market::ShowBanner(index);
    for (int index : {-1, 6}) {
        EXPECT_EQ(Market::LoadInterstitial(index), nullptr);
        Market::ShowInterstitial(index);
    }
    // Three banner calls give three errors, and two interstitial indices with a load and a show
    // each give four: seven in all.
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 7);
    EXPECT_EQ(network->Requests().size(), requests);
    Frames(1);
    EXPECT_FALSE(network->Display().interstitial);
}

TEST_F(MarketTest, InterstitialsLoadAgainOnlyWhenNotLoadedAndShowOnlyWhenLoaded) {
    MakeMarket();
    // Not loaded yet: showing does nothing and says nothing.
    const size_t lines = memory->Lines().size();
    Market::ShowInterstitial(0);
    Frames(1);
    EXPECT_FALSE(network->Display().interstitial);
    EXPECT_EQ(memory->Lines().size(), lines);

    UntilLoaded();
    const size_t requests = network->Requests().size();
    // An interstitial that is already loaded is returned as it is, without another request to the
    // network.
    const adsdk::InterstitialAd* loaded = Market::LoadInterstitial(1);
    EXPECT_EQ(loaded, Market::FindInterstitial("android-i2"));
    EXPECT_EQ(network->Requests().size(), requests);

    Market::ShowInterstitial(1);
    Frames(1);
    ASSERT_TRUE(network->Display().interstitial);
    EXPECT_EQ(network->Display().interstitial->adUnitId, "android-i2");
    network->CloseInterstitial();
    Frames(1);
    // Used up: the same placement loads again.
    EXPECT_EQ(Market::LoadInterstitial(1), loaded);
    ASSERT_EQ(network->Requests().size(), requests + 1);
    EXPECT_EQ(network->Requests().back().adUnitId, "android-i2");
    EXPECT_EQ(Market::InterstitialCount(), 6u);
}

TEST_F(MarketTest, NoInterstitialKeysGiveTheLongErrorAtCreationAndTheShortOneAfter) {
    MakeMarket([](Market& m) { m.interstitialKeys.clear(); });
    EXPECT_EQ(memory->Count("No valid interstitial keys have been found in the Market. None are "
                            "created (ERROR: CreateInterstitials())."),
              1);
    EXPECT_EQ(Market::LoadInterstitial(0), nullptr);
    Market::ShowInterstitial(0);
    // One line from each of the two calls above. The creation message opens with the same sentence
    // but is longer, and it is not part of this count.
    EXPECT_EQ(memory->Count("No valid interstitial keys have been found in the Market."), 2);
}

TEST_F(MarketTest, NoBannerKeysMeanNoBannersAndSilentBannerCalls) {
    MakeMarket([](Market& m) {
        m.bannerKeys.clear();
        m.androidBuild = true;
    });
    EXPECT_EQ(Market::BannerCount(), 0u);
    // Index 0 is outside the empty list, yet no error is expected: with no banner keys at all the
    // banner calls are silent, unlike a bad index into a filled list.
    Market::ShowBanner(0);
    Market::HideBanners();
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(MarketTest, RepeatedKeysKeepTheFirstPlacementAndALaterMarketReplacesTheStatics) {
    MakeMarket([](Market& m) {
        m.bannerKeys = {"b", "b", "c"};
        m.interstitialKeys = {"i", "i"};
    });
    EXPECT_EQ(Market::BannerCount(), 2u);
    EXPECT_EQ(Market::InterstitialCount(), 1u);
    // One error for the second "b" and one for the second "i".
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 2);
    const size_t requests = network->Requests().size();
    // Only the distinct keys reach the network: "b", "c" and "i".
    EXPECT_EQ(requests, 3u);
    const adsdk::BannerView* first = Market::FindBanner("b");

    // A later copy destroys itself, yet its settings and keys take over; the keys the maps hold
    // keep their placements, silently.
    Market* copy = MakeMarket([](Market& m) {
        m.bannerKeys = {"c", "b", "d"};
        m.interstitialKeys = {"i", "j"};
        m.rateUsAndroid = "rate-android-2";
        m.androidBuild = true;
    });
    EXPECT_TRUE(copy->Object().IsDestroyPending());
    EXPECT_NE(Market::instance.Get(), copy);
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 2);
    // The same pointer as before, so code holding a placement is not left with a stale one when a
    // later Market arrives.
    EXPECT_EQ(Market::FindBanner("b"), first);
    EXPECT_EQ(Market::BannerCount(), 3u);
    EXPECT_EQ(Market::InterstitialCount(), 2u);
    EXPECT_EQ(network->Requests().size(), requests + 2);
    EXPECT_EQ(Market::RateUsAndroid, "rate-android-2");
    // The flags are still the first instance's (no store flag): selection gives none.
    EXPECT_EQ(Market::GetRateLink(), std::nullopt);

    UntilLoaded();
    Market::ShowBanner(0);  // "c", from the new key list
    EXPECT_TRUE(Market::FindBanner("c")->IsShown());
    Market::HideBanners();
    EXPECT_FALSE(Market::FindBanner("c")->IsShown());
}

TEST_F(MarketTest, EveryInterfacePassLogsTheIdentityAndDrawsItWhenAsked) {
    Market* market = MakeMarket([](Market& m) { m.debugLog = true; });
    const std::string line = "Device ID : " + Market::DeviceID;
    Frames(3);
    // One interface pass per frame, one identity line per pass, and no label until outputDeviceID
    // is set.
    EXPECT_EQ(memory->Count(line), 3);
    EXPECT_EQ(engine::ImmediateGui::Of(world).Labels().size(), 0u);

    market->outputDeviceID = true;
    Frames(2);
    // With outputDeviceID on as well, each pass logs the line twice: three earlier lines plus two
    // frames of two make seven.
    EXPECT_EQ(memory->Count(line), 3 + 2 * 2);
    const auto& labels = engine::ImmediateGui::Of(world).Labels();
    // One label after two frames: labels belong to the latest pass and do not pile up.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, Market::DeviceID);
    EXPECT_EQ(labels[0].rect.x, 10.0f);
    EXPECT_EQ(labels[0].rect.y, 10.0f);
    EXPECT_EQ(labels[0].rect.width, 1280.0f);
    EXPECT_EQ(labels[0].rect.height, 100.0f);

    market->debugLog = false;
    market->outputDeviceID = false;
    Frames(2);
    // Still seven, so with both switches off the passes write nothing more.
    EXPECT_EQ(memory->Count(line), 7);
}

}  // namespace
}  // namespace adstest
