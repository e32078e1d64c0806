// Timed routines and delayed calls: they count game time, stall at time scale 0, and stop with
// their object.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Routine.h"
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

struct Trace {
    std::vector<int64_t> frames;  // frame counts at which the routine went past a wait
    bool finished = false;
};

engine::Routine WaitsSeconds(engine::World* world, Trace* trace, double seconds) {
    co_await engine::WaitSeconds{seconds};
    trace->frames.push_back(world->FrameCount());
    trace->finished = true;
}

engine::Routine WaitsFrames(engine::World* world, Trace* trace, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame{};
        trace->frames.push_back(world->FrameCount());
    }
    trace->finished = true;
}

engine::Routine WaitsUntil(engine::World* world, Trace* trace, const bool* flag) {
    co_await engine::WaitUntil{[flag] { return *flag; }};
    trace->frames.push_back(world->FrameCount());
    trace->finished = true;
}

class Host : public engine::Component {
  public:
    int calls = 0;

  protected:
    void DeclareOperations() override {
        RegisterOperation("Ping", [this] { ++calls; });
    }
};

// Keeps when each of its operations ran; "Again" asks for "Soon" at once from inside a call.
class Clock : public engine::Component {
  public:
    std::vector<std::pair<std::string, int64_t>> ran;

  protected:
    void DeclareOperations() override {
        for (const char* name : {"Late", "Early", "Soon"})
            RegisterOperation(name,
                              [this, name] { ran.emplace_back(name, GetWorld().FrameCount()); });
        RegisterOperation("Again", [this] {
            ran.emplace_back("Again", GetWorld().FrameCount());
            Invoke("Soon", 0.0);
        });
    }
};

class RoutineTest : public EngineFixture {
  protected:
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, WaitSecondsCountsGameTimeAndStallsAtTimeScaleZero) {
    // Frame f ends at time (f + 1) * dt, so a one-second wait started before frame 0 resumes in
    // frame 59, the first whose time reaches 1.
    Trace trace;
    host->StartRoutine(WaitsSeconds(&world, &trace, 1.0));
    Frames(30);
    world.SetTimeScale(0.0);
    Frames(100);
    EXPECT_FALSE(trace.finished);
    world.SetTimeScale(1.0);
    Frames(29);
    EXPECT_FALSE(trace.finished);
    Frames(1);
    ASSERT_TRUE(trace.finished);
    EXPECT_EQ(trace.frames[0], 159);
}

TEST_F(RoutineTest, ZeroSecondWaitAndNextFrameResumeOneFrameLater) {
    // Between steps the frame to come counts as the current one (input and hooks run in it), so
    // "next frame" is the one after.
    for (double seconds : {0.0, -1.0}) {
        Trace trace;
        host->StartRoutine(WaitsSeconds(&world, &trace, seconds));
        const int64_t start = world.FrameCount();
        Frames(1);
        EXPECT_FALSE(trace.finished) << seconds;
        Frames(1);
        ASSERT_TRUE(trace.finished) << seconds;
        EXPECT_EQ(trace.frames[0], start + 1) << seconds;
    }
    Trace frames;
    host->StartRoutine(WaitsFrames(&world, &frames, 3));
    world.SetTimeScale(0.0);  // frames still pass while time stands still
    Frames(4);
    EXPECT_TRUE(frames.finished);
    EXPECT_EQ(frames.frames.size(), 3u);
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameTheConditionHolds) {
    bool flag = false;
    Trace trace;
    host->StartRoutine(WaitsUntil(&world, &trace, &flag));
    Frames(5);
    EXPECT_FALSE(trace.finished);
    flag = true;
    Frames(1);
    EXPECT_TRUE(trace.finished);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
    Trace paused;
    host->StartRoutine(WaitsFrames(&world, &paused, 10));
    Frames(2);
    host->Object().SetActive(false);
    Frames(20);
    host->Object().SetActive(true);
    Frames(20);
    EXPECT_FALSE(paused.finished);
    EXPECT_EQ(paused.frames.size(), 1u);

    Trace doomed;
    host->StartRoutine(WaitsFrames(&world, &doomed, 10));
    world.Destroy(&host->Object());
    Frames(20);
    EXPECT_FALSE(doomed.finished);
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWritesOneError) {
    host->Object().SetActive(false);
    Trace trace;
    EXPECT_FALSE(host->StartRoutine(WaitsFrames(&world, &trace, 1)).Valid());
    Frames(2);
    EXPECT_FALSE(trace.finished);
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
    Trace stopped;
    Trace kept;
    engine::RoutineHandle handle = host->StartRoutine(WaitsFrames(&world, &stopped, 5));
    host->StartRoutine(WaitsFrames(&world, &kept, 5));
    Frames(1);
    host->StopRoutine(handle);
    Frames(5);
    EXPECT_FALSE(stopped.finished);
    EXPECT_TRUE(kept.finished);
}

class FlagOperation : public engine::AsyncOperation {
  public:
    bool done = false;
    bool IsDone() const override { return done; }
    float Progress() const override { return done ? 1.0f : 0.5f; }
};

engine::Routine WaitsFor(engine::World* world, Trace* trace,
                         std::shared_ptr<const engine::AsyncOperation> operation) {
    co_await engine::WaitFor{operation};
    trace->frames.push_back(world->FrameCount());
    trace->finished = true;
}

TEST_F(RoutineTest, WaitForResumesOnceTheOperationIsDone) {
    auto operation = std::make_shared<FlagOperation>();
    Trace trace;
    host->StartRoutine(WaitsFor(&world, &trace, operation));
    Frames(3);
    EXPECT_FALSE(trace.finished);
    operation->done = true;
    Frames(1);
    EXPECT_TRUE(trace.finished);
}

TEST_F(RoutineTest, DelayedCallFiresOnceAtItsTimeAndStallsWithTime) {
    host->Invoke("Ping", 0.5);
    Frames(28);
    EXPECT_EQ(host->calls, 0);
    world.SetTimeScale(0.0);
    Frames(50);
    EXPECT_EQ(host->calls, 0);
    world.SetTimeScale(1.0);
    Frames(2);  // frame 29 ends at 0.5 s of game time
    EXPECT_EQ(host->calls, 1);
    Frames(60);
    EXPECT_EQ(host->calls, 1);
}

TEST_F(RoutineTest, DelayedCallsKeepTheirOwnTimesWhateverOrderTheyCameIn) {
    // Frames skip the list while nothing in it is due: a later call asked for first, or one
    // asked for from inside another, must not hide an earlier one.
    auto* clock = world.CreateObject("Clock")->AddComponent<Clock>();
    clock->Invoke("Late", 1.0);
    clock->Invoke("Again", 0.25);
    clock->Invoke("Early", 0.1);
    Frames(70);
    using Ran = std::vector<std::pair<std::string, int64_t>>;
    // Frame f ends at (f + 1) / 60 s; a call asked for in a frame runs in a later one.
    EXPECT_EQ(clock->ran, (Ran{{"Early", 5}, {"Again", 14}, {"Soon", 15}, {"Late", 59}}));
}

// Writes its number into a shared log when its "Tick" runs.
class Ticker : public engine::Component {
  public:
    int id = 0;
    std::vector<std::pair<int, int64_t>>* log = nullptr;

  protected:
    void DeclareOperations() override {
        RegisterOperation("Tick", [this] { log->emplace_back(id, GetWorld().FrameCount()); });
    }
};

// A long run of calls, as held fire keeps: a new one every frame, due a second later, some
// due in the same frame as others (they run in the order they were asked for), some cancelled
// while others behind them wait. Each runs once, at its time; a cancelled one never does.
TEST_F(RoutineTest, ALongRunOfDelayedCallsRunsEachOnceInItsOrder) {
    std::vector<std::pair<int, int64_t>> ran;
    std::vector<std::pair<int, int64_t>> want;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 200; ++i) {
        auto* t = world.CreateObject("Ticker")->AddComponent<Ticker>();
        t->id = i;
        t->log = &ran;
        tickers.push_back(t);
    }
    for (int frame = 0; frame < 150; ++frame) {
        // Asked after f frames for 1 s: it runs in the frame counted f + 59. Every fifth asks
        // for a frame less, and so comes due beside the one asked before it.
        const int id = frame;
        const double wait = id % 5 == 4 ? 59.0 / 60.0 : 1.0;
        tickers[static_cast<size_t>(id)]->Invoke("Tick", wait);
        if (frame % 7 == 3) tickers[static_cast<size_t>(id)]->CancelInvoke();
        Frames(1);
    }
    Frames(90);
    for (int id = 0; id < 150; ++id) {
        if (id % 7 == 3) continue;
        want.emplace_back(id, id + (id % 5 == 4 ? 58 : 59));
    }
    // In the log's order: by frame, and within a frame by the order they were asked for.
    std::stable_sort(want.begin(), want.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(ran, want);
}

TEST_F(RoutineTest, CancelledAndUnknownDelayedCalls) {
    host->Invoke("Ping", 0.1);
    host->CancelInvoke();
    Frames(20);
    EXPECT_EQ(host->calls, 0);
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);

    host->Invoke("NoSuchOperation", 0.0);
    Frames(2);
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 1);
    EXPECT_FALSE(host->CallOperation("Nope"));
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 2);
}

}  // namespace
}  // namespace enginetest
