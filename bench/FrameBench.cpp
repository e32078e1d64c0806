// A frame of a bare engine as the scene grows: objects in groups of a hundred under roots, one in
// ten with a component that has a frame step (a turning part, a timer), the rest still (panels,
// props). One iteration is one World::Step; the cost per object says whether a frame pays for
// the objects that do nothing.

#include <benchmark/benchmark.h>

#include <string>

#include "measure/AllocCounter.h"
#include "bench/BenchWorld.h"
#include "engine/Component.h"

namespace {

class Ticker : public engine::Component {
  public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

void BM_FrameWithObjects(benchmark::State& state) {
    bench::BareWorld bare;
    engine::World& world = bare.world;
    const int64_t count = state.range(0);
    engine::SceneObject* group = nullptr;
    for (int64_t i = 0; i < count; ++i) {
        if (i % 100 == 0) group = world.CreateObject("Group " + std::to_string(i / 100));
        engine::SceneObject* o = world.CreateObject("Prop", group);
        if (i % 10 == 0) o->AddComponent<Ticker>();
    }
    for (int i = 0; i < 3; ++i)
        world.Step(bench::FRAME);
    for (auto _ : state)
        world.Step(bench::FRAME);
    const uint64_t before = measure::Allocations();
    for (int i = 0; i < 60; ++i)
        world.Step(bench::FRAME);
    state.counters["allocs_per_frame"] =
        static_cast<double>(measure::Allocations() - before) / 60.0;
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}

}  // namespace

BENCHMARK(BM_FrameWithObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);
