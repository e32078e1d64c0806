/*
 * Checks that a banner keeps two separate states, whether the game wants it shown and whether it
 * holds an ad, and is on screen only when both are true. The fixture's tests change the first with
 * Show and Hide and the second with LoadAd followed by Step, which advances the simulated clock
 * and delivers what is due. Taps, failed reloads and Destroy are then checked against the
 * notifications and the network's display list. The size test at the end needs no network.
 */
#include "adsdk/BannerView.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adsdk/AdNetwork.h"
#include "adsdk/AdRequest.h"
#include "tests/adsdk/NotificationLog.h"

namespace {

using adsdk::AdNetwork;
using adsdk::AdPosition;
using adsdk::AdRequest;
using adsdk::AdSize;
using adsdk::BannerView;

using Log = std::vector<std::string>;

class BannerViewTest : public ::testing::Test {
  protected:
    // Step(0.0) leaves the clock where it is and delivers only what is already due.
    void Step(double seconds) { network->DeliverDue(network->Now() + seconds); }

    // Must stay above the banner: members are initialised in declaration order, and the banner is
    // built with this network.
    std::shared_ptr<AdNetwork> network = std::make_shared<AdNetwork>();
    BannerView banner{"banner", AdSize::SmartBanner(), AdPosition::Bottom, network};
    Log log;
};

TEST_F(BannerViewTest, ShownBeforeLoadingItAppearsWhenTheAdArrives) {
    banner.Show();
    banner.LoadAd(AdRequest::Builder().Build());
    EXPECT_TRUE(banner.IsShown());
    EXPECT_FALSE(banner.IsOnScreen());
    // The display list reports what is really on screen, so a banner waiting for its ad counts as
    // not shown.
    EXPECT_FALSE(network->Display().banners.at(0).shown);

    Step(1.0);
    EXPECT_TRUE(banner.IsOnScreen());
    EXPECT_TRUE(network->Display().banners.at(0).shown);

    // Hiding keeps the loaded ad, so the next Show brings it back without another load.
    banner.Hide();
    EXPECT_FALSE(banner.IsOnScreen());
    EXPECT_TRUE(banner.IsLoaded());
    banner.Show();
    EXPECT_TRUE(banner.IsOnScreen());
}

TEST_F(BannerViewTest, ATapOpensLeavesAndTheReturnCloses) {
    RecordNotifications(banner, log);
    banner.LoadAd(AdRequest::Builder().Build());
    Step(1.0);
    // A hidden strip cannot be tapped.
    EXPECT_FALSE(banner.Click());
    // There is nothing to close until a tap has opened something.
    EXPECT_FALSE(banner.Close());

    banner.Show();
    EXPECT_TRUE(banner.Click());
    // While the first tap is still open, a second one is refused and raises nothing. Close ends
    // that state, and only once.
    EXPECT_FALSE(banner.Click());
    EXPECT_TRUE(banner.Close());
    EXPECT_FALSE(banner.Close());
    Step(0.0);

    EXPECT_EQ(log, (Log{"loaded", "opening", "leaving", "closed"}));
}

TEST_F(BannerViewTest, AFailedReloadKeepsTheAdOnScreen) {
    // The case needs a success followed by a failure, so this test uses its own network, where
    // about half the loads fill.
    adsdk::AdNetworkSettings settings;
    settings.fillRate = 0.5;
    const auto halfFilled = std::make_shared<AdNetwork>(settings);
    BannerView strip("strip", AdSize::Banner(), AdPosition::Top, halfFilled);
    bool failedAfterLoad = false;
    // Failures before the first fill do not count. Once set, the flag stays set, which also ends
    // the loop below.
    strip.OnAdFailedToLoad().Subscribe(
        [&](const std::string&) { failedAfterLoad = failedAfterLoad || strip.IsLoaded(); });
    strip.Show();
    for (int i = 0; i < 64 && !failedAfterLoad; ++i) {
        strip.LoadAd(AdRequest::Builder().Build());
        halfFilled->DeliverDue(halfFilled->Now() + 1.0);
    }
    // Without this check, 64 loads that never failed after a fill would let the test pass without
    // reaching its case.
    ASSERT_TRUE(failedAfterLoad);
    EXPECT_TRUE(strip.IsLoaded());
    EXPECT_TRUE(strip.IsOnScreen());
}

TEST_F(BannerViewTest, DestroyedBannerRaisesNothingAndLeavesTheDisplay) {
    RecordNotifications(banner, log);
    banner.Show();
    banner.LoadAd(AdRequest::Builder().Build());
    // The load is still queued at this point, so the later Step would deliver it if Destroy did
    // not drop it.
    banner.Destroy();
    Step(1.0);

    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(banner.IsLoaded());
    EXPECT_FALSE(banner.IsShown());
    EXPECT_TRUE(network->Display().banners.empty());
}

TEST(AdSizeTest, SmartBannerFillsTheWidthAndScalesWithTheScreen) {
    const AdSize smart = AdSize::SmartBanner();
    // A smart banner takes the full width, and its height steps up with the screen's: 32, 50, then
    // 90. The standard size stays 320 x 50 on any screen.
    EXPECT_EQ(smart.WidthOn(1920), 1920);
    EXPECT_EQ(smart.HeightOn(360), 32);
    EXPECT_EQ(smart.HeightOn(720), 50);
    EXPECT_EQ(smart.HeightOn(1080), 90);
    const AdSize standard = AdSize::Banner();
    EXPECT_EQ(standard.WidthOn(1920), 320);
    EXPECT_EQ(standard.HeightOn(1080), 50);
}

}  // namespace
