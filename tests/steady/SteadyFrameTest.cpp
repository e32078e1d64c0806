// A frame in which nothing is made or destroyed allocates nothing: the main menu, the turning
// weapon selection, the firing view at rest and after a burst whose casings, holes and effects
// have gone. The whole process's operator new is counted, so whatever a frame reaches (the
// interface, the draw list, physics, the ad strip) is in the count.

#include "tests/presentation/PresentationFixture.h"

#include "game/ads/TestAdOverlay.h"
#include "game/weapons/Player.h"
#include "measure/AllocCounter.h"

#include <cstdint>
#include <thread>

namespace presentationtest {
namespace {

class SteadyFrameTest : public PresentationFixture {
  protected:
    void SetUp() override {
        // The game's information lines (a blinking hint writes one a blink) are its output, made
        // when it has something to say; the memory they take in a test's log is not a frame's.
        log.SetMinLevel(engine::LogLevel::Error);
        game::AddTestAdOverlay(world);
        StartFromBoot();
    }
    /// Allocations over `frames` frames, after as many again to settle (a list reaching its size
    /// the first time a frame fills it is not a steady frame's).
    long AllocationsOver(int frames) {
        Frames(frames);
        const uint64_t before = measure::Allocations();
        Frames(frames);
        return static_cast<long>(measure::Allocations() - before);
    }
};

TEST_F(SteadyFrameTest, MenusAndTheFiringViewAllocateNothingInAFrameThatMakesNothing) {
    EXPECT_EQ(AllocationsOver(60), 0) << "main menu";
    ToSelection();
    EXPECT_EQ(AllocationsOver(60), 0) << "weapon selection, the turntable turning";
    for (const char* gun : {"Weapon11", "Weapon1"}) {
        Press(gun);
        ASSERT_TRUE(HudShown()) << gun;
        EXPECT_EQ(AllocationsOver(60), 0) << "firing view of " << gun << " at rest";
        Press("BackButton");
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SteadyFrameTest, AfterABurstTheFiringViewAllocatesNothingOnceItsObjectsHaveGone) {
    ToSelection();
    Press("Weapon11");
    game::Player* player = game::GunHandler::Find()->CurrentPlayer();
    ASSERT_NE(player, nullptr);
    const size_t atRest = world.ObjectCount();
    player->OnPointerDown();
    Frames(30);
    player->OnPointerUp();
    ASSERT_GT(world.ObjectCount(), atRest) << "the burst left nothing";
    // Casings live two seconds, holes six, the effects less.
    Frames(8 * 60);
    EXPECT_EQ(world.ObjectCount(), atRest);
    EXPECT_EQ(AllocationsOver(60), 0);
    EXPECT_EQ(Errors(), 0);
}

// The count the tests above read is the process's: what another thread allocates counts too,
// also once that thread has ended, and each allocation once.
TEST(AllocationCounterTest, EveryThreadsAllocationsCountOnce) {
    const uint64_t before = measure::Allocations();
    // Through a volatile pointer, so that no optimiser drops the pair.
    int* volatile one = new int(1);
    delete one;
    EXPECT_EQ(measure::Allocations() - before, 1u);
    uint64_t seenInThread = 0;
    std::thread worker([&seenInThread] {
        const uint64_t start = measure::Allocations();
        for (int i = 0; i < 10; ++i) {
            int* volatile each = new int(i);
            delete each;
        }
        seenInThread = measure::Allocations() - start;
    });
    worker.join();
    EXPECT_EQ(seenInThread, 10u) << "the main thread allocates nothing while it waits";
    EXPECT_GE(measure::Allocations() - before, 11u);
}

}  // namespace
}  // namespace presentationtest
