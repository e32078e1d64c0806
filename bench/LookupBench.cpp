// Lookups by name and by tag as the scene grows. The objects sit in groups of up to a hundred
// under root objects, the way panels and spent casings do. Two kinds of key: a name held by one
// object, and a name and tag every filler object shares (spawned casings all read
// "Casing(Clone)"), where the answer must be the first active one in hierarchy order.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorld.h"

namespace {

struct LookupScene {
    bench::BareWorld bare;
    engine::SceneObject* unique = nullptr;
    engine::SceneObject* firstShared = nullptr;  // the expected answer for the shared key

    explicit LookupScene(int64_t count) {
        engine::World& world = bare.world;
        const int64_t groupSize = count < 100 ? count : 100;
        const int64_t groups = count / groupSize;
        std::vector<engine::SceneObject*> roots;
        for (int64_t g = 0; g < groups; ++g)
            roots.push_back(world.CreateObject("Group " + std::to_string(g)));
        // Groups fill from the last to the first, so creation order runs against hierarchy order.
        for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
            for (int64_t i = 0; i < groupSize - 1; ++i) {
                engine::SceneObject* o = world.CreateObject("Casing(Clone)", *root);
                o->SetTag("Casing");
            }
        }
        // The first candidate in hierarchy order is switched off, so the answer is the second.
        roots.front()->Children().front()->SetActive(false);
        firstShared = roots.front()->Children()[1];
        unique = world.CreateObject("Crosshair", roots.back());
        unique->SetTag("MainCamera");
    }
};

void Check(benchmark::State& state, const engine::SceneObject* got,
           const engine::SceneObject* want) {
    if (got != want) state.SkipWithError("the lookup found the wrong object");
}

void BM_FindByName(benchmark::State& state) {
    LookupScene scene(state.range(0));
    engine::World& world = scene.bare.world;
    Check(state, world.Find("Crosshair"), scene.unique);
    for (auto _ : state)
        benchmark::DoNotOptimize(world.Find("Crosshair"));
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}

void BM_FindByNameShared(benchmark::State& state) {
    LookupScene scene(state.range(0));
    engine::World& world = scene.bare.world;
    Check(state, world.Find("Casing(Clone)"), scene.firstShared);
    for (auto _ : state)
        benchmark::DoNotOptimize(world.Find("Casing(Clone)"));
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}

void BM_FindByTag(benchmark::State& state) {
    LookupScene scene(state.range(0));
    engine::World& world = scene.bare.world;
    Check(state, world.FindWithTag("MainCamera"), scene.unique);
    for (auto _ : state)
        benchmark::DoNotOptimize(world.FindWithTag("MainCamera"));
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}

void BM_FindByTagShared(benchmark::State& state) {
    LookupScene scene(state.range(0));
    engine::World& world = scene.bare.world;
    Check(state, world.FindWithTag("Casing"), scene.firstShared);
    for (auto _ : state)
        benchmark::DoNotOptimize(world.FindWithTag("Casing"));
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}

// A lookup right after the scene changed shape (one casing spawned and one gone), the pattern of
// a frame in which casings fly: the index must stay cheap to keep up to date as well as to read.
void BM_FindByTagAfterChange(benchmark::State& state) {
    LookupScene scene(state.range(0));
    engine::World& world = scene.bare.world;
    engine::SceneObject* group = world.Roots().back();
    for (auto _ : state) {
        engine::SceneObject* spawned = world.CreateObject("Casing(Clone)", group);
        spawned->SetTag("Casing");
        benchmark::DoNotOptimize(world.FindWithTag("Casing"));
        world.Destroy(spawned);
        world.Step(0.0);
    }
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}

}  // namespace

// Five repetitions each; the report takes the best, which a busy machine disturbs least.
BENCHMARK(BM_FindByName)->Arg(10)->Arg(1000)->Arg(100000)->Repetitions(5);
BENCHMARK(BM_FindByNameShared)->Arg(10)->Arg(1000)->Arg(100000)->Repetitions(5);
BENCHMARK(BM_FindByTag)->Arg(10)->Arg(1000)->Arg(100000)->Repetitions(5);
BENCHMARK(BM_FindByTagShared)->Arg(10)->Arg(1000)->Arg(100000)->Repetitions(5);
BENCHMARK(BM_FindByTagAfterChange)->Arg(10)->Arg(1000)->Arg(100000)->Repetitions(5);
