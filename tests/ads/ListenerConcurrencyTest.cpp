// The AdCompleted listener list under changes from several threads at once: no change is lost,
// and a raise on the main thread meanwhile always walks a whole list. Run it under
// ThreadSanitizer too (-DGUNSIM_TSAN=ON).

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <memory>
#include <thread>
#include <vector>

#include "game/ads/AdsIntegration.h"
#include "game/ads/ListenerList.h"

namespace {

using game::AdsIntegration;

// The raise is protected: reach it the way a subclass of the ad manager would.
class RaisingAdsIntegration : public AdsIntegration {
  public:
    void Raise() { OnAdCompleted(); }
};

constexpr int THREADS = 8;
constexpr int PER_THREAD = 400;

TEST(ListenerConcurrencyTest, AddsAndRemovesFromManyThreadsLoseNothing) {
    auto ads = std::make_shared<RaisingAdsIntegration>();
    std::vector<std::atomic<int>> calls(THREADS * PER_THREAD);
    std::vector<std::vector<AdsIntegration::ListenerId>> kept(THREADS);
    std::barrier start(THREADS + 1);
    std::atomic<bool> adding{true};

    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            std::vector<AdsIntegration::ListenerId> mine;
            for (int i = 0; i < PER_THREAD; ++i) {
                const int slot = t * PER_THREAD + i;
                mine.push_back(
                    ads->AddAdCompleted([&calls, slot](AdsIntegration&, const game::AdEventArgs&) {
                        ++calls[static_cast<size_t>(slot)];
                    }));
                // Every other listener is taken out again at once, interleaved with the others.
                if (i % 2 == 1) {
                    EXPECT_TRUE(ads->RemoveAdCompleted(mine.back()));
                    mine.pop_back();
                }
            }
            kept[static_cast<size_t>(t)] = std::move(mine);
        });
    }
    // The main thread raises while the list is changing under it.
    std::thread raiser([&] {
        start.arrive_and_wait();
        while (adding.load())
            ads->Raise();
    });
    for (auto& thread : threads)
        thread.join();
    adding = false;
    raiser.join();

    ASSERT_EQ(ads->AdCompletedCount(), static_cast<size_t>(THREADS * PER_THREAD / 2));
    for (auto& count : calls)
        count = 0;
    ads->Raise();
    for (int slot = 0; slot < THREADS * PER_THREAD; ++slot) {
        EXPECT_EQ(calls[static_cast<size_t>(slot)].load(), slot % 2 == 0 ? 1 : 0)
            << "listener " << slot;
    }

    // Removing the rest from every thread at once leaves the list empty.
    threads.clear();
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (auto id : kept[static_cast<size_t>(t)])
                EXPECT_TRUE(ads->RemoveAdCompleted(id));
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(ads->AdCompletedCount(), 0u);
}

TEST(ListenerConcurrencyTest, RemovingTwiceOrAnUnknownIdChangesNothing) {
    game::ListenerList<int> list;
    const auto a = list.Add(1);
    const auto b = list.Add(2);
    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(list.Remove(a));
    EXPECT_FALSE(list.Remove(0));
    ASSERT_EQ(list.Current()->size(), 1u);
    EXPECT_EQ(list.Current()->front().id, b);
}

TEST(ListenerConcurrencyTest, AListenerMayChangeTheListWhileItIsRaised) {
    auto ads = std::make_shared<RaisingAdsIntegration>();
    int laterCalls = 0;
    AdsIntegration::ListenerId self = 0;
    self = ads->AddAdCompleted([&](AdsIntegration& sender, const game::AdEventArgs&) {
        sender.RemoveAdCompleted(self);
        sender.AddAdCompleted([&](AdsIntegration&, const game::AdEventArgs&) { ++laterCalls; });
    });
    ads->Raise();  // walks the list as it was: the new listener waits for the next raise
    EXPECT_EQ(laterCalls, 0);
    ads->Raise();
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(ads->AdCompletedCount(), 1u);
}

}  // namespace
