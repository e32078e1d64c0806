// Building a scene in the background: from LoadSceneAsync until the new scene has taken over,
// wall time, with the world stepping frames meanwhile as the game does behind its loading bar.
// Each load runs in a fresh world so that objects kept across loads do not pile up.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/GameWorld.h"

namespace {

void LoadInBackground(benchmark::State& state, const char* sceneName) {
    for (auto _ : state) {
        bench::GameWorld game;
        if (!game.world.Scenes().Has(sceneName)) {
            state.SkipWithError("no such scene yet");
            return;
        }
        game.world.SetDeterministicJoins(false);
        const auto begin = std::chrono::steady_clock::now();
        auto op = game.world.LoadSceneAsync(sceneName);
        while (!op->IsDone())
            game.world.Step(bench::FRAME);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        state.counters["objects"] = static_cast<double>(game.world.ObjectCount());
    }
}

void BM_LoadSceneAsyncBoot(benchmark::State& state) {
    LoadInBackground(state, "Boot");
}
void BM_LoadSceneAsyncGamePlay(benchmark::State& state) {
    LoadInBackground(state, "GamePlay");
}

}  // namespace

BENCHMARK(BM_LoadSceneAsyncBoot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LoadSceneAsyncGamePlay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
