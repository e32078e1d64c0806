#include "adsdk/InterstitialAd.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adsdk/AdNetwork.h"
#include "adsdk/AdRequest.h"
#include "tests/adsdk/NotificationLog.h"

namespace {

using adsdk::AdNetwork;
using adsdk::AdRequest;
using adsdk::InterstitialAd;

using Log = std::vector<std::string>;

class InterstitialAdTest : public ::testing::Test {
  protected:
    // Loads the ad and lets its result arrive.
    void LoadNow(InterstitialAd& target) {
        target.LoadAd(AdRequest::Builder().Build());
        Step(1.0);
    }

    void Step(double seconds) { network->DeliverDue(network->Now() + seconds); }

    std::shared_ptr<AdNetwork> network = std::make_shared<AdNetwork>();
    InterstitialAd ad{"unit", network};
    Log log;
};

TEST_F(InterstitialAdTest, ShowBeforeLoadShowsNothingAndSaysWhy) {
    RecordNotifications(ad, log);
    const adsdk::ShowOutcome early = ad.Show();
    EXPECT_FALSE(early.shown);
    EXPECT_FALSE(early.message.empty());
    EXPECT_EQ(early.message.find('\n'), std::string::npos);

    // Still nothing while the load is on its way.
    ad.LoadAd(AdRequest::Builder().Build());
    EXPECT_FALSE(ad.Show().shown);
    EXPECT_FALSE(ad.IsShowing());
    EXPECT_FALSE(network->Display().interstitial.has_value());
    Step(1.0);

    EXPECT_EQ(log, Log{"loaded"});
}

TEST_F(InterstitialAdTest, ShowOpensAndThePlayersCloseRaisesClosed) {
    RecordNotifications(ad, log);
    LoadNow(ad);
    EXPECT_FALSE(ad.Close());

    const adsdk::ShowOutcome outcome = ad.Show();
    EXPECT_TRUE(outcome.shown);
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_TRUE(ad.IsShowing());
    // The notification waits for the next frame's delivery, like every other.
    EXPECT_EQ(log, Log{"loaded"});
    Step(0.0);
    EXPECT_EQ(log, (Log{"loaded", "opening"}));

    EXPECT_TRUE(ad.Click());
    EXPECT_TRUE(ad.Close());
    EXPECT_FALSE(ad.IsShowing());
    EXPECT_FALSE(ad.Close());
    Step(0.0);
    EXPECT_EQ(log, (Log{"loaded", "opening", "leaving", "closed"}));
}

TEST_F(InterstitialAdTest, AnAdShowsOnceAndMustLoadAgain) {
    LoadNow(ad);
    ASSERT_TRUE(ad.Show());
    EXPECT_FALSE(ad.IsLoaded());
    ad.Close();
    EXPECT_FALSE(ad.Show().shown);

    LoadNow(ad);
    EXPECT_TRUE(ad.Show().shown);
}

TEST_F(InterstitialAdTest, OnlyOneInterstitialIsOnScreenAtATime) {
    InterstitialAd other("other", network);
    LoadNow(ad);
    LoadNow(other);
    ASSERT_TRUE(ad.Show());

    EXPECT_FALSE(other.Show().shown);
    EXPECT_FALSE(ad.Show().shown);
    EXPECT_TRUE(other.IsLoaded());
    EXPECT_EQ(network->Display().interstitial->adUnitId, "unit");

    ad.Close();
    EXPECT_TRUE(other.Show().shown);
}

TEST_F(InterstitialAdTest, ShowFromTheLoadedListenerOpensOnTheNextFrame) {
    RecordNotifications(ad, log);
    ad.OnAdLoaded().Subscribe([this] { ad.Show(); });
    ad.LoadAd(AdRequest::Builder().Build());
    Step(1.0);
    EXPECT_TRUE(ad.IsShowing());
    EXPECT_EQ(log, Log{"loaded"});
    Step(0.0);
    EXPECT_EQ(log, (Log{"loaded", "opening"}));
}

TEST_F(InterstitialAdTest, DestroyDropsPendingNotificationsAndReleasesListeners) {
    auto owner = std::make_shared<int>(0);
    auto dropped = std::make_unique<InterstitialAd>("dropped", network);
    dropped->OnAdLoaded().Subscribe([owner] { ++*owner; });
    dropped->OnAdClosed().Subscribe([owner] { ++*owner; });
    dropped->LoadAd(AdRequest::Builder().Build());
    ad.OnAdLoaded().Subscribe([owner] { ++*owner; });
    ad.LoadAd(AdRequest::Builder().Build());
    ASSERT_EQ(owner.use_count(), 4);

    // One goes with an explicit Destroy, the other by being dropped, as the game drops an
    // interstitial it replaces; both have a load queued.
    ad.Destroy();
    dropped.reset();
    EXPECT_EQ(owner.use_count(), 1);
    Step(1.0);

    EXPECT_EQ(*owner, 0);
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_FALSE(ad.Show().shown);
    ad.LoadAd(AdRequest::Builder().Build());
    EXPECT_EQ(network->PendingCount(), 0u);
}

TEST_F(InterstitialAdTest, DestroyFromAListenerStopsWhatWasStillToCome) {
    auto second = std::make_unique<InterstitialAd>("second", network);
    RecordNotifications(ad, log, "first ");
    RecordNotifications(*second, log, "second ");
    // The first load's listener drops the second placement while its load is due in the same
    // delivery; a later listener of the first runs, but the second raises nothing more.
    ad.OnAdLoaded().Subscribe([&] { second.reset(); });
    ad.OnAdLoaded().Subscribe([&] { log.push_back("after"); });
    ad.LoadAd(AdRequest::Builder().Build());
    second->LoadAd(AdRequest::Builder().Build());
    Step(1.0);
    EXPECT_EQ(log, (Log{"first loaded", "after"}));

    // A placement that destroys itself stops the rest of its own listeners.
    log.clear();
    ad.OnAdClosed().Subscribe([this] { ad.Destroy(); });
    ad.OnAdClosed().Subscribe([&] { log.push_back("never"); });
    ad.LoadAd(AdRequest::Builder().Build());
    Step(1.0);
    ASSERT_TRUE(ad.Show());
    ad.Close();
    Step(0.0);
    EXPECT_EQ(log, (Log{"first loaded", "after", "first opening", "first closed"}));
}

}  // namespace
