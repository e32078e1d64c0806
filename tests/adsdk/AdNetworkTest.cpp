/*
 * Runs the ad network on a simulated clock: a test passes a time to DeliverDue, which moves the
 * network's clock and raises the notifications that have come due. A placement's LoadAd only
 * queues a request, so its result shows up in a later delivery and never inside the call. Most
 * tests therefore follow one path: create placements on a network, subscribe listeners, load,
 * deliver, then compare what was recorded. Sharing one network between placements lets the tests
 * check order across them, and fixed seeds make the random fills repeatable.
 */
#include "adsdk/AdNetwork.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adsdk/AdRequest.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "tests/adsdk/NotificationLog.h"

namespace {

using adsdk::AdNetwork;
using adsdk::AdNetworkSettings;
using adsdk::AdPosition;
using adsdk::AdRequest;
using adsdk::AdSize;
using adsdk::BannerView;
using adsdk::InterstitialAd;

constexpr double FRAME_SECONDS = 1.0 / 60.0;

// By default each valid request fills. Latency is left at the settings' default, which several
// tests below rely on being under one second.
std::shared_ptr<AdNetwork> MakeNetwork(double fillRate = 1.0, std::uint64_t seed = 7,
                                       bool workerThread = true) {
    AdNetworkSettings settings;
    settings.fillRate = fillRate;
    settings.seed = seed;
    settings.workerThread = workerThread;
    return std::make_shared<AdNetwork>(settings);
}

AdRequest TestRequest() {
    return AdRequest::Builder().AddTestDevice("SIMULATOR").Build();
}

// Loads `count` interstitials one after another on the network and says which of them filled.
std::vector<bool> FillPattern(const std::shared_ptr<AdNetwork>& network, int count,
                              bool interleaveEmptyIds = false) {
    // The result holds one entry per valid load, in request order, so two runs can be compared
    // element by element.
    std::vector<bool> filled;
    for (int i = 0; i < count; ++i) {
        // The invalid ad is destroyed at the end of this block, while its load is still queued, so
        // only its request can affect the network.
        if (interleaveEmptyIds) {
            InterstitialAd invalid("", network);
            invalid.LoadAd(TestRequest());
        }
        // A new ad on each pass means that IsLoaded can only reflect this pass's load, not an
        // earlier fill.
        InterstitialAd ad("unit", network);
        ad.LoadAd(TestRequest());
        network->DeliverDue(network->Now() + 1.0);
        filled.push_back(ad.IsLoaded());
    }
    return filled;
}

TEST(AdNetworkTest, LoadArrivesOnTheFrameItsLatencyEnds) {
    // The frame is the first whose clock reaches the latency: 0.25 s x 60 = frame 15. Zero latency
    // still gives frame 1, because a result needs a delivery after the request.
    const struct {
        double latency;
        int frame;
    } cases[] = {{0.0, 1}, {0.1, 6}, {0.25, 15}, {1.0, 60}};
    for (const auto& c : cases) {
        AdNetworkSettings settings;
        settings.latencySeconds = c.latency;
        const auto network = std::make_shared<AdNetwork>(settings);
        BannerView banner("unit", AdSize::SmartBanner(), AdPosition::Bottom, network);
        int frame = 0;
        std::vector<int> loadedAt;
        // The frame variable is captured by reference, so the listener records the frame being
        // delivered at that moment, not the one current when it subscribed.
        banner.OnAdLoaded().Subscribe([&] { loadedAt.push_back(frame); });

        network->DeliverDue(0.0);
        banner.LoadAd(TestRequest());
        // The clock sums frame times as an engine does; the sum rounds, and 6 frames of 1/60 s
        // add up to a hair under 0.1 s.
        double simSeconds = 0.0;
        for (frame = 1; frame <= 120; ++frame) {
            simSeconds += FRAME_SECONDS;
            network->DeliverDue(simSeconds);
            // Checked on each of the 120 frames: not loaded before the due frame, and still loaded
            // on every one after it.
            EXPECT_EQ(banner.IsLoaded(), frame >= c.frame) << "latency " << c.latency;
        }
        // Comparing with a one-element list also proves that the notification came once only.
        EXPECT_EQ(loadedAt, std::vector<int>{c.frame}) << "latency " << c.latency;
    }
}

TEST(AdNetworkTest, LatencyCountsFromTheClockOfTheLastDelivery) {
    const auto network = MakeNetwork();
    InterstitialAd ad("unit", network);
    // With the default latency, a load made at 10.0 is due at 10.25. Had the latency counted from
    // zero, the delivery at 10.2 would already have brought the ad.
    network->DeliverDue(10.0);
    ad.LoadAd(TestRequest());
    network->DeliverDue(10.2);
    EXPECT_FALSE(ad.IsLoaded());
    network->DeliverDue(10.25);
    EXPECT_TRUE(ad.IsLoaded());
}

TEST(AdNetworkTest, FillRateZeroFailsEveryLoadWithTheConfiguredMessage) {
    AdNetworkSettings settings;
    settings.fillRate = 0.0;
    settings.noFillMessage = "Nothing to serve";
    const auto network = std::make_shared<AdNetwork>(settings);
    BannerView banner("banner", AdSize::Banner(), AdPosition::Top, network);
    InterstitialAd ad("interstitial", network);
    std::vector<std::string> log;
    RecordNotifications(banner, log, "b ");
    RecordNotifications(ad, log, "i ");

    // Nothing is delivered between these loads, so all 40 wait together. A repeated load on the
    // same placement does not replace the one before it.
    for (int i = 0; i < 20; ++i) {
        banner.LoadAd(TestRequest());
        ad.LoadAd(TestRequest());
    }
    network->DeliverDue(1.0);

    ASSERT_EQ(log.size(), 40u);
    for (std::size_t i = 0; i < log.size(); ++i) {
        // The two placements took turns loading, so even entries belong to the banner and odd ones
        // to the interstitial.
        EXPECT_EQ(log[i], (i % 2 == 0 ? "b " : "i ") + std::string("failed: Nothing to serve"));
    }
    EXPECT_FALSE(banner.IsLoaded());
    EXPECT_FALSE(ad.IsLoaded());
}

TEST(AdNetworkTest, EmptyAdUnitIdFailsEvenWhenEveryRequestFills) {
    // With a fill rate of 1.0 chance cannot cause a failure, which leaves the empty id as the only
    // reason.
    const auto network = MakeNetwork(1.0);
    BannerView banner("", AdSize::SmartBanner(), AdPosition::Bottom, network);
    InterstitialAd ad("", network);
    std::vector<std::string> log;
    RecordNotifications(banner, log, "b ");
    RecordNotifications(ad, log, "i ");

    banner.LoadAd(TestRequest());
    ad.LoadAd(TestRequest());
    network->DeliverDue(1.0);

    EXPECT_EQ(log, (std::vector<std::string>{"b failed: Invalid ad unit id: empty",
                                             "i failed: Invalid ad unit id: empty"}));
    EXPECT_FALSE(banner.IsLoaded());
    EXPECT_FALSE(ad.IsLoaded());
}

TEST(AdNetworkTest, FillRateSetsTheShareOfLoadsThatFill) {
    // Bounds out of 400 loads: at 0.25 about 100 should fill, and 70 to 130 is accepted. Rates 0
    // and 1 leave no room for chance, so their bounds are exact. The seed is fixed, so a run does
    // not pass or fail by luck.
    const struct {
        double fillRate;
        int least;
        int most;
    } cases[] = {{0.0, 0, 0}, {0.25, 70, 130}, {0.5, 160, 240}, {1.0, 400, 400}};
    for (const auto& c : cases) {
        const auto network = MakeNetwork(c.fillRate);
        int fills = 0;
        for (const bool filled : FillPattern(network, 400))
            fills += filled ? 1 : 0;
        EXPECT_GE(fills, c.least) << "fill rate " << c.fillRate;
        EXPECT_LE(fills, c.most) << "fill rate " << c.fillRate;
    }
}

TEST(AdNetworkTest, TheSeedFixesTheSequenceOfFills) {
    const auto first = FillPattern(MakeNetwork(0.5, 42), 64);
    // A sequence of all fills or all misses would make the comparisons below say nothing.
    ASSERT_NE(std::count(first.begin(), first.end(), true), 0);
    ASSERT_NE(std::count(first.begin(), first.end(), false), 0);
    EXPECT_EQ(FillPattern(MakeNetwork(0.5, 42), 64), first);
    // A different seed must give a different sequence; otherwise the equality above would hold
    // even if the seed were ignored.
    EXPECT_NE(FillPattern(MakeNetwork(0.5, 43), 64), first);
    // Refused requests draw nothing, so they leave the fills of the valid ones where they were.
    EXPECT_EQ(FillPattern(MakeNetwork(0.5, 42), 64, true), first);
}

TEST(AdNetworkTest, ManyLoadsLoseNoNotificationAndKeepRequestOrder) {
    const auto network = MakeNetwork(0.5, 3);
    // 40 placements over 30 frames make 1200 loads, more than the network keeps records of.
    constexpr int PLACEMENTS = 40;
    constexpr int FRAMES = 30;
    std::vector<std::unique_ptr<InterstitialAd>> ads;
    std::vector<int> delivered;
    for (int p = 0; p < PLACEMENTS; ++p) {
        ads.push_back(std::make_unique<InterstitialAd>("unit" + std::to_string(p), network));
        // Both outcomes record the same placement number, so each load should add exactly one
        // entry whether or not it fills.
        ads.back()->OnAdLoaded().Subscribe([&delivered, p] { delivered.push_back(p); });
        ads.back()->OnAdFailedToLoad().Subscribe(
            [&delivered, p](const std::string&) { delivered.push_back(p); });
    }

    // Requests keep flowing while earlier ones come due, so the worker is busy throughout.
    std::vector<int> requested;
    for (int frame = 0; frame < FRAMES; ++frame) {
        // Delivering before loading stamps this frame's requests with this frame's time. Results
        // start to come back about 15 frames in, while new requests are still being added.
        network->DeliverDue(frame * FRAME_SECONDS);
        for (int p = 0; p < PLACEMENTS; ++p) {
            ads[static_cast<std::size_t>(p)]->LoadAd(TestRequest());
            requested.push_back(p);
        }
    }
    // The last loads are made at 29/60 s and fall due about 0.73 s in, so a delivery at 1.5 s
    // brings everything that is left.
    network->DeliverDue(FRAMES * FRAME_SECONDS + 1.0);

    // Compares order as well as number: a lost, doubled or swapped notification makes the lists
    // differ.
    EXPECT_EQ(delivered, requested);
    EXPECT_EQ(network->PendingCount(), 0u);
    // Every request counted, the latest kept: a game that runs for hours does not grow by each.
    EXPECT_EQ(network->RequestCount(), requested.size());
    ASSERT_EQ(network->Requests().size(), adsdk::AdNetwork::MAX_KEPT_REQUESTS);
    // The newest record is last, so when the list is full it is the oldest ones that go.
    EXPECT_EQ(network->Requests().back().adUnitId, "unit" + std::to_string(requested.back()));
}

// A platform without threads serves each load when it is asked for: the same fills, at the same
// frames, as the worker gives.
TEST(AdNetworkTest, WithoutAWorkerThreadLoadsFillAndArriveAlike) {
    for (const std::uint64_t seed : {1ull, 42ull, 977ull}) {
        for (const bool interleave : {false, true}) {
            // Empty ids are mixed in on half of the runs, so refused requests must also leave both
            // modes in step.
            EXPECT_EQ(FillPattern(MakeNetwork(0.5, seed, false), 64, interleave),
                      FillPattern(MakeNetwork(0.5, seed, true), 64, interleave))
                << "seed " << seed;
        }
    }
    std::vector<std::vector<int>> arrivals;
    for (const bool workerThread : {true, false}) {
        const auto network = MakeNetwork(0.5, 5, workerThread);
        InterstitialAd ad("unit", network);
        // The reference is used only within its own pass, so the next emplace_back may move the
        // lists without harm.
        std::vector<int>& frames = arrivals.emplace_back();
        int frame = 0;
        ad.OnAdLoaded().Subscribe([&] { frames.push_back(frame); });
        // A failure is stored as a negative frame, so one list holds both the outcome and its
        // time. The first load is made on frame 3, so no result can fall on frame 0, where the
        // sign would be lost.
        ad.OnAdFailedToLoad().Subscribe([&](const std::string&) { frames.push_back(-frame); });
        for (frame = 0; frame < 200; ++frame) {
            network->DeliverDue(frame * FRAME_SECONDS);
            // Loads go out on frames 3, 23 and so on up to 183, ten in all. The last is due near
            // frame 198, just inside the 200 frames run.
            if (frame % 20 == 3) ad.LoadAd(TestRequest());
        }
    }
    EXPECT_EQ(arrivals[0].size(), 10u);
    EXPECT_EQ(arrivals[1], arrivals[0]);
}

TEST(AdNetworkTest, RecordsEachRequestAsSent) {
    const auto network = MakeNetwork();
    BannerView banner("banner", AdSize::SmartBanner(), AdPosition::Bottom, network);
    network->DeliverDue(2.0);
    // The empty device id must be kept in the record as given, after the first one.
    banner.LoadAd(AdRequest::Builder().AddTestDevice("SIMULATOR").AddTestDevice("").Build());

    ASSERT_EQ(network->Requests().size(), 1u);
    const auto& record = network->Requests().front();
    EXPECT_EQ(record.adUnitId, "banner");
    EXPECT_EQ(record.format, adsdk::AdFormat::Banner);
    EXPECT_EQ(record.testDevices, (std::vector<std::string>{"SIMULATOR", ""}));
    // The time recorded is the clock of the last delivery before the load.
    EXPECT_EQ(record.simSeconds, 2.0);
}

TEST(AdNetworkTest, PlacementsUseTheReplacedDefaultNetwork) {
    const auto replacement = MakeNetwork();
    AdNetwork::SetDefault(replacement);
    EXPECT_EQ(AdNetwork::Default(), replacement);

    // This ad is given no network, so the request can reach the replacement only through the
    // default.
    InterstitialAd ad("unit");
    ad.LoadAd(TestRequest());
    EXPECT_EQ(replacement->Requests().size(), 1u);
    replacement->DeliverDue(1.0);
    EXPECT_TRUE(ad.IsLoaded());
}

TEST(AdNetworkTest, DisplayListsBannersAndTheInterstitialAsTestAds) {
    const auto network = MakeNetwork();
    BannerView top("top", AdSize::Banner(), AdPosition::Top, network);
    BannerView bottom("bottom", AdSize::SmartBanner(), AdPosition::Bottom, network);
    InterstitialAd ad("full", network);
    top.LoadAd(TestRequest());
    bottom.LoadAd(TestRequest());
    ad.LoadAd(TestRequest());
    network->DeliverDue(1.0);
    // Only the bottom banner is shown. The top one is loaded too, yet it must be listed with its
    // shown flag false.
    bottom.Show();
    ASSERT_TRUE(ad.Show());

    const adsdk::AdDisplay display = network->Display();
    ASSERT_EQ(display.banners.size(), 2u);
    EXPECT_EQ(display.banners[0].adUnitId, "top");
    EXPECT_EQ(display.banners[0].position, AdPosition::Top);
    EXPECT_EQ(display.banners[0].size, AdSize::Banner());
    EXPECT_FALSE(display.banners[0].shown);
    EXPECT_EQ(display.banners[1].position, AdPosition::Bottom);
    EXPECT_TRUE(display.banners[1].size.IsSmartBanner());
    EXPECT_TRUE(display.banners[1].shown);
    EXPECT_EQ(display.banners[1].label, "Test Ad");

    ASSERT_TRUE(display.interstitial.has_value());
    EXPECT_EQ(display.interstitial->adUnitId, "full");
    EXPECT_EQ(display.interstitial->label, "Test Ad");
    // The rectangle is in fractions of the screen, so it must have an area and lie wholly between
    // 0 and 1 on both axes.
    const adsdk::NormalizedRect close = display.interstitial->closeButton;
    EXPECT_GT(close.width, 0.0f);
    EXPECT_GT(close.height, 0.0f);
    EXPECT_GE(close.x, 0.0f);
    EXPECT_LE(close.x + close.width, 1.0f);
    EXPECT_GE(close.y, 0.0f);
    EXPECT_LE(close.y + close.height, 1.0f);

    // Destroying a banner removes it from the list, while closing the interstitial just empties
    // its slot. The remaining banner moves up to index 0.
    top.Destroy();
    ad.Close();
    const adsdk::AdDisplay after = network->Display();
    ASSERT_EQ(after.banners.size(), 1u);
    EXPECT_EQ(after.banners[0].adUnitId, "bottom");
    EXPECT_FALSE(after.interstitial.has_value());
}

TEST(AdNetworkTest, TapsGoToTheInterstitialOnlyWhileItIsOnScreen) {
    const auto network = MakeNetwork();
    InterstitialAd ad("unit", network);
    std::vector<std::string> log;
    RecordNotifications(ad, log);
    // With nothing on screen both calls return false, so the caller can tell that the tap was not
    // used.
    EXPECT_FALSE(network->TapInterstitial(0.5f, 0.5f));
    EXPECT_FALSE(network->CloseInterstitial());

    ad.LoadAd(TestRequest());
    network->DeliverDue(1.0);
    ASSERT_TRUE(ad.Show());
    const adsdk::NormalizedRect close = AdNetwork::CloseButtonRect();
    // The middle of the screen is outside the close button, so this tap counts as a click on the
    // ad, which stays up.
    EXPECT_TRUE(network->TapInterstitial(0.5f, 0.5f));
    EXPECT_TRUE(ad.IsShowing());
    // The centre of the close button ends the ad at once, though its notification waits for the
    // delivery below.
    EXPECT_TRUE(
        network->TapInterstitial(close.x + close.width / 2.0f, close.y + close.height / 2.0f));
    EXPECT_FALSE(ad.IsShowing());
    network->DeliverDue(1.1);

    // The first tap accounts for "leaving" and the second for "closed". The calls that returned
    // false added nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));
}

}  // namespace
