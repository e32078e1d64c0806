// Frames of the firing view, in process: the game is taken there the way a player goes (menus,
// weapon selection) by a replay, then driven through the game's own calls. One benchmark
// iteration is one headless frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "measure/AllocCounter.h"
#include "bench/BulletTwin.h"
#include "bench/Instructions.h"
#include "app/StateReport.h"
#include "bench/GameWorld.h"
#include "engine/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Player.h"
#include "game/weapons/Projectiles.h"
#include "game/weapons/Reload.h"

namespace {

// Plays the replay text to its end; false (and the benchmark skipped) when it does not get there.
bool PlayTo(benchmark::State& state, bench::GameWorld& game, const std::string& text) {
    app::ReplayScript script;
    std::string error;
    if (!app::ParseReplay("bench", text, script, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    engine::World& world = game.world;
    world.SetDeterministicJoins(true);
    if (!world.LoadSceneNow("Boot")) {
        state.SkipWithError("no \"Boot\" scene");
        return false;
    }
    app::ReplayHost host;
    host.panelActive = [&world](const std::string& name) { return app::PanelActive(world, name); };
    host.controlCentre = [&world](const std::string& name, glm::vec2& centre) {
        const auto found = engine::UiSystem::Of(world).ControlCentre(name);
        if (found) centre = *found;
        return found.has_value();
    };
    host.writeState = [](const std::string&, std::string&) { return true; };
    host.closeAd = [] {};
    host.shot = [](const std::string&, std::string&) { return true; };
    auto player = std::make_shared<app::ReplayPlayer>(std::move(script), std::move(host));
    world.SetInputFeeder(
        [player, &world](engine::Input& input) { player->FrameStart(world, input); });
    for (int frame = 0; frame < 60 * 60 && !player->Finished() && player->FailureCode() == 0;
         ++frame)
        world.Step(bench::FRAME);
    world.SetInputFeeder({});
    if (player->FailureCode() != 0 || !player->Finished()) {
        state.SkipWithError(("the replay did not reach its end: " + player->Failure()).c_str());
        return false;
    }
    return true;
}

// The game keeps its state in statics (as it may: one world per process), so a process holds one
// game, and scripts/bench.sh runs each of these benchmarks in a process of its own. Google
// Benchmark calls a benchmark more than once while it settles on an iteration count; the set-up
// below therefore happens once and later calls pick the game up where it is.
// `offscreen`: on the desktop's offscreen device (the real renderer) instead of the headless one;
// the first call decides for the process. Null, with the benchmark skipped, when it cannot open.
bench::GameWorld* OpenSession(benchmark::State& state, bool offscreen) {
    static std::string error;
    static bench::GameWorld* game = [offscreen]() -> bench::GameWorld* {
        std::unique_ptr<engine::Platform> device = bench::GameDevice(offscreen, error);
        return device ? new bench::GameWorld(std::move(device)) : nullptr;  // lives for good
    }();
    if (game == nullptr) state.SkipWithError(("no offscreen device: " + error).c_str());
    return game;
}
bench::GameWorld& Session() {
    static bench::GameWorld* game = new bench::GameWorld;  // lives as long as the process
    return *game;
}

bool ReachedOnce(benchmark::State& state, bench::GameWorld& game, const std::string& text) {
    static std::string reached;
    static std::string failure;
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return false;
    }
    if (!reached.empty()) {
        if (reached == text) return true;
        state.SkipWithError("one set-up per process: run each benchmark on its own");
        return false;
    }
    if (!PlayTo(state, game, text)) {
        failure = "the set-up failed earlier in this process";
        return false;
    }
    // Past the set-up's replay nothing reads the frame's draw list, as in a headless run of the
    // game; a device that draws still builds it.
    game.world.KeepDrawList(false);
    reached = text;
    return true;
}

// Allocations a frame makes, on average over `frames` frames stepped now.
double AllocationsPerFrame(bench::GameWorld& game, int frames) {
    const uint64_t before = measure::Allocations();
    measure::TraceAllocations(true);
    for (int i = 0; i < frames; ++i)
        game.world.Step(bench::FRAME);
    measure::TraceAllocations(false);
    return static_cast<double>(measure::Allocations() - before) / frames;
}

// From start-up into the firing view with the gun behind that selection control.
bool EnterFiringView(benchmark::State& state, bench::GameWorld& game, const std::string& weapon) {
    return ReachedOnce(state, game,
                       "until MainMenuPanel 30\n"
                       "click WeaponaryButton\n"
                       "until SelectWeaponPanel 5\n"
                       "click " +
                           weapon +
                           "\n"
                           "until HudPanel 5\n"
                           "wait 1\n");
}

game::Player* CurrentPlayer(benchmark::State& state) {
    game::GunHandler* rack = game::GunHandler::Find();
    game::Player* player = rack == nullptr ? nullptr : rack->CurrentPlayer();
    if (player == nullptr) state.SkipWithError("no current gun in the firing view");
    return player;
}

void BM_GamePlayFrameIdle(benchmark::State& state) {
    bench::GameWorld& game = Session();
    if (!EnterFiringView(state, game, "Weapon11")) return;
    {
        const bench::CountedLoop counted(state);
        for (auto _ : state)
            game.world.Step(bench::FRAME);
    }
    state.counters["objects"] = static_cast<double>(game.world.ObjectCount());
    state.counters["allocs_per_frame"] = AllocationsPerFrame(game, 60);
}

// The firing view at rest and the minigun's held trigger on the offscreen device: the frame with
// the real renderer, and the allocations it makes (the renderer's own included).
void BM_GamePlayOffscreenIdle(benchmark::State& state) {
    bench::GameWorld* game = OpenSession(state, true);
    if (game == nullptr || !EnterFiringView(state, *game, "Weapon11")) return;
    {
        const bench::CountedLoop counted(state);
        for (auto _ : state)
            game->world.Step(bench::FRAME);
    }
    state.counters["allocs_per_frame"] = AllocationsPerFrame(*game, 60);
}

void BM_GamePlayOffscreenMinigun(benchmark::State& state) {
    bench::GameWorld* game = OpenSession(state, true);
    if (game == nullptr || !EnterFiringView(state, *game, "Weapon11")) return;
    game::Player* player = CurrentPlayer(state);
    if (player == nullptr) return;
    player->OnPointerDown();
    for (int i = 0; i < 30; ++i)
        game->world.Step(bench::FRAME);
    {
        const bench::CountedLoop counted(state);
        for (auto _ : state) {
            game->world.Step(bench::FRAME);
            if (player->GetAmmo() < 10) {
                state.PauseTiming();
                player->ReloadChamber();
                state.ResumeTiming();
            }
        }
    }
    player->ReloadChamber();
    state.counters["allocs_per_frame"] = AllocationsPerFrame(*game, 12);
}

// Frames of held fire before the timing starts: until the first casings have lived their life,
// and half a second more, so that as many lie about as ever will. A shorter lead-in timed the
// twin (built afresh for every repetition) while it still had fewer casings than the game.
int SteadyFireFrames(const game::Player& player) {
    float life = 2.0f;
    if (player.shell) {
        if (const auto* shell = player.shell->Root()->GetComponent<game::shell>())
            life = shell->waitTime;
    }
    return static_cast<int>(std::ceil((static_cast<double>(life) + 0.5) / bench::FRAME));
}

// The minigun held down in semi-automatic: a shot every 0.05 s, each with its casing, bullet,
// hole and effects; the magazine is topped up outside the timing so that it never runs dry.
void BM_GamePlayFrameMinigun(benchmark::State& state) {
    bench::GameWorld& game = Session();
    if (!EnterFiringView(state, game, "Weapon11")) return;
    game::Player* player = CurrentPlayer(state);
    if (player == nullptr) return;
    player->OnPointerDown();
    for (int i = 0, n = SteadyFireFrames(*player); i < n; ++i) {
        game.world.Step(bench::FRAME);
        if (player->GetAmmo() < 10) player->ReloadChamber();
    }
    int startAmmo = player->GetAmmo();
    int64_t shots = 0;
    {
        const bench::CountedLoop counted(state);
        for (auto _ : state) {
            game.world.Step(bench::FRAME);
            if (player->GetAmmo() < 10) {
                state.PauseTiming();
                shots += startAmmo - player->GetAmmo();
                player->ReloadChamber();
                startAmmo = player->GetAmmo();
                state.ResumeTiming();
            }
        }
    }
    shots += startAmmo - player->GetAmmo();
    if (!player->IsFiring()) state.SkipWithError("the minigun stopped firing");
    state.counters["shots"] = static_cast<double>(shots);
    state.counters["objects"] = static_cast<double>(game.world.ObjectCount());
    // Twelve frames, three shots: what a shot's objects cost in allocations, a frame on average.
    player->ReloadChamber();
    state.counters["allocs_per_frame"] = AllocationsPerFrame(game, 12);
}

// Into the minigun's firing view, with the numbers its bare-Bullet twin is built from.
bool MinigunTwinNumbers(benchmark::State& state, bench::GameWorld& game,
                        bench::TwinNumbers& numbers, game::Player*& player) {
    if (!EnterFiringView(state, game, "Weapon11")) return false;
    player = CurrentPlayer(state);
    if (player == nullptr) return false;
    const char* why = "";
    if (!player->shell || !bench::ReadTwinNumbers(game.world, *player->shell, player->shellOutForce,
                                                  player->semiRate, numbers, why)) {
        state.SkipWithError(player->shell ? why : "the gun has no casing template");
        return false;
    }
    return true;
}

// Where the ejector is when the game's shots throw their casings: the gun recoils between
// shots, so they leave from wherever the last shot's kick has it, not from the gun at rest. The
// trigger is held for two seconds of frames; a frame whose step fired took its casing from the
// pose the frame before it left (scripts run before the animation moves the gun).
void RecordEjections(bench::GameWorld& game, game::Player& player, bench::TwinNumbers& numbers) {
    const engine::SceneObject* ejector = game.world.FindWithTag("ShellEject");
    if (ejector == nullptr) return;
    player.OnPointerDown();
    for (int i = 0; i < 120; ++i) {
        const engine::Transform& t = ejector->GetTransform();
        const bench::TwinNumbers::Ejection before{t.Position(), t.Forward(), t.Rotation()};
        const int ammo = player.GetAmmo();
        game.world.Step(bench::FRAME);
        // The first shots come from a gun still at rest: only those of the steady fire count.
        if (player.GetAmmo() < ammo && i >= 30) numbers.ejections.push_back(before);
        if (player.GetAmmo() < 10) player.ReloadChamber();
    }
}

// The same held trigger on the bare-Bullet twin of the scene (bench/BulletTwin.h): its numbers
// are read from the game in the firing view, so the pair measures the engine's overhead only.
void BM_GamePlayBareBulletMinigun(benchmark::State& state) {
    bench::GameWorld& game = Session();
    bench::TwinNumbers numbers;
    game::Player* player = nullptr;
    if (!MinigunTwinNumbers(state, game, numbers, player)) return;
    RecordEjections(game, *player, numbers);
    bench::BulletTwin twin(numbers);
    for (int i = 0, n = SteadyFireFrames(*player); i < n; ++i)
        twin.Frame(bench::FRAME, true);
    {
        const bench::CountedLoop counted(state);
        for (auto _ : state)
            twin.Frame(bench::FRAME, true);
    }
    state.counters["casings"] = twin.LiveCasings();
    state.counters["ejections"] = static_cast<double>(numbers.ejections.size());
    const uint64_t before = measure::Allocations();
    for (int i = 0; i < 12; ++i)
        twin.Frame(bench::FRAME, true);
    state.counters["allocs_per_frame"] =
        static_cast<double>(measure::Allocations() - before) / 12.0;
}

// A pair timed in turns, a block of frames each, in one process: the machine's speed moves from
// second to second here (a frame of either side took 50 us in one second and 85 us in the next),
// and two timings half a second apart each caught a different speed, so that single ratios read
// anywhere from 0.9 to 1.7. Blocks of some ten milliseconds see the same machine. Each side's
// first frames after a turn reload what the other pushed out of the caches, a cost neither pays
// in steady play: they are stepped but not timed. The pair's ratio is the middle of the turns'
// ratios, so that a turn the process lost milliseconds in does not count.
class Turns {
  public:
    /// One turn of each side: `untimed` frames, then `timed` frames timed. The seconds from the
    /// game's timed frames to the end of the twin's.
    template <class GameFrame, class TwinFrame>
    double Take(int untimed, int timed, const GameFrame& gameFrame, const TwinFrame& twinFrame) {
        using Clock = std::chrono::steady_clock;
        const auto step = [](const auto& frame, int frames) {
            for (int i = 0; i < frames; ++i)
                frame();
        };
        step(gameFrame, untimed);
        const auto g0 = Clock::now();
        step(gameFrame, timed);
        const auto g1 = Clock::now();
        step(twinFrame, untimed);
        const auto t0 = Clock::now();
        step(twinFrame, timed);
        const auto t1 = Clock::now();
        const double g = std::chrono::duration<double>(g1 - g0).count() / timed;
        const double t = std::chrono::duration<double>(t1 - t0).count() / timed;
        gameFrames_.push_back(g);
        twinFrames_.push_back(t);
        ratios_.push_back(t > 0.0 ? g / t : 0.0);
        return std::chrono::duration<double>(t1 - g0).count();
    }
    void Report(benchmark::State& state) const {
        state.counters["ratio"] = Middle(ratios_);
        state.counters["game_us"] = Middle(gameFrames_) * 1e6;
        state.counters["twin_us"] = Middle(twinFrames_) * 1e6;
        state.counters["blocks"] = static_cast<double>(ratios_.size());
    }

  private:
    static double Middle(std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    std::vector<double> ratios_, gameFrames_, twinFrames_;
};

// The game's held fire and its twin's, in turns of three seconds' play.
void BM_GamePlayMinigunInTurns(benchmark::State& state) {
    bench::GameWorld& game = Session();
    bench::TwinNumbers numbers;
    game::Player* player = nullptr;
    if (!MinigunTwinNumbers(state, game, numbers, player)) return;
    static std::unique_ptr<bench::BulletTwin> twin;  // one set-up a process, like the game's
    if (!twin) {
        RecordEjections(game, *player, numbers);
        twin = std::make_unique<bench::BulletTwin>(numbers);
        player->OnPointerDown();
        for (int i = 0, n = SteadyFireFrames(*player); i < n; ++i) {
            game.world.Step(bench::FRAME);
            if (player->GetAmmo() < 10) player->ReloadChamber();
            twin->Frame(bench::FRAME, true);
        }
    }
    constexpr int BLOCK = 180;  // three seconds of play: each shot's cycle many times over
    constexpr int UNTIMED = 3;  // a turn's first frames, which reload the caches
    // The rounds a turn fires, and a few more: the magazine is topped up between turns, untimed.
    const double interval = std::max(static_cast<double>(player->semiRate), 1e-3);
    const int rounds = static_cast<int>(std::ceil(BLOCK * bench::FRAME / interval)) + 2;
    Turns turns;
    for (auto _ : state) {
        if (player->GetAmmo() < rounds) player->ReloadChamber();
        state.SetIterationTime(turns.Take(
            UNTIMED, BLOCK - UNTIMED, [&] { game.world.Step(bench::FRAME); },
            [&] { twin->Frame(bench::FRAME, true); }));
    }
    if (!player->IsFiring()) state.SkipWithError("the minigun stopped firing");
    turns.Report(state);
}

// Casings on a grid a hand's breadth apart over the middle of the floor: high up, so that they
// are still falling when the timing ends ("flying"), or lying on the floor ("resting").
glm::vec3 GridPoint(int64_t i, glm::vec3 centre, float y) {
    constexpr int64_t ROW = 32;
    constexpr float SPACING = 0.1f;
    return {centre.x + (static_cast<float>(i % ROW) - ROW / 2) * SPACING,
            y + static_cast<float>(i / (ROW * ROW)) * SPACING,
            centre.z + (static_cast<float>((i / ROW) % ROW) - ROW / 2) * SPACING};
}
constexpr float FLYING_HEIGHT = 30.0f;  // a fall of seconds: the timing ends long before
constexpr int FLYING_FRAMES = 60;
constexpr int RESTING_FRAMES = 120;  // landed and asleep (bodies sleep after half a second)

// The game's casing number `i` of the grid at height `y`, its own end put off beyond any timing.
engine::SceneObject* ThrowGridCasing(bench::GameWorld& game, game::Player& player,
                                     const bench::TwinNumbers& numbers, int64_t i, float y) {
    engine::SceneObject* casing = game.world.Instantiate(
        *player.shell, GridPoint(i, numbers.floorCentre, y), glm::quat(1, 0, 0, 0));
    if (auto* s = casing->GetComponent<game::shell>()) s->waitTime = 1e9f;
    return casing;
}

// `resting`: the casings lie on the floor; otherwise they fall from high up.
void GameCasings(benchmark::State& state, bool resting) {
    bench::GameWorld& game = Session();
    bench::TwinNumbers numbers;
    game::Player* player = nullptr;
    if (!MinigunTwinNumbers(state, game, numbers, player)) return;
    const int64_t count = state.range(0);
    static int64_t spawned = -1;
    if (spawned >= 0 && spawned != count) {
        state.SkipWithError("one casing count per process: run each on its own");
        return;
    }
    const float y = resting ? numbers.floorTop + numbers.casingHalf.y + 0.001f
                            : numbers.floorTop + FLYING_HEIGHT;
    for (int64_t i = 0; i < count && spawned < 0; ++i)
        ThrowGridCasing(game, *player, numbers, i, y);
    if (spawned < 0) {
        for (int i = 0; i < (resting ? RESTING_FRAMES : 10); ++i)
            game.world.Step(bench::FRAME);
    }
    spawned = count;
    {
        const bench::CountedLoop counted(state);
        for (auto _ : state)
            game.world.Step(bench::FRAME);
    }
    if (resting) state.counters["allocs_per_frame"] = AllocationsPerFrame(game, 60);
    state.counters["objects"] = static_cast<double>(game.world.ObjectCount());
}

void TwinCasings(benchmark::State& state, bool resting) {
    bench::GameWorld& game = Session();
    bench::TwinNumbers numbers;
    game::Player* player = nullptr;
    if (!MinigunTwinNumbers(state, game, numbers, player)) return;
    bench::BulletTwin twin(numbers);
    const float y = resting ? numbers.floorTop + numbers.casingHalf.y + 0.001f
                            : numbers.floorTop + FLYING_HEIGHT;
    for (int64_t i = 0; i < state.range(0); ++i)
        twin.Throw(GridPoint(i, numbers.floorCentre, y), glm::quat(1, 0, 0, 0), 1e9f, false);
    for (int i = 0; i < (resting ? RESTING_FRAMES : 10); ++i)
        twin.Frame(bench::FRAME, false);
    {
        const bench::CountedLoop counted(state);
        for (auto _ : state)
            twin.Frame(bench::FRAME, false);
    }
    state.counters["casings"] = twin.LiveCasings();
}

void BM_GamePlayCasingsFlying(benchmark::State& state) {
    GameCasings(state, false);
}
void BM_GamePlayCasingsResting(benchmark::State& state) {
    GameCasings(state, true);
}
void BM_GamePlayBareBulletCasingsFlying(benchmark::State& state) {
    TwinCasings(state, false);
}
void BM_GamePlayBareBulletCasingsResting(benchmark::State& state) {
    TwinCasings(state, true);
}

// The fall of many casings, the game's and its twin's in turns: each round throws a fresh set
// high up on both sides and times them in turns while they fall (timed apart, the pair read 1.06
// in one run and 1.21 in the next, where the instructions read 1.02 in both). A round's frames
// end long before the casings reach the floor, which is checked.
void BM_GamePlayCasingsFlyingInTurns(benchmark::State& state) {
    bench::GameWorld& game = Session();
    bench::TwinNumbers numbers;
    game::Player* player = nullptr;
    if (!MinigunTwinNumbers(state, game, numbers, player)) return;
    const int64_t count = state.range(0);
    if (player->IsFiring()) {
        // Held fire left on by a benchmark before this one in the process: its shots' objects
        // (the holes live six seconds) go before the timing.
        player->OnPointerUp();
        for (int i = 0; i < 7 * 60; ++i)
            game.world.Step(bench::FRAME);
    }
    const float y = numbers.floorTop + FLYING_HEIGHT;
    constexpr int SETTLE = 10;  // a round's first frames (the bodies join the broadphase)
    constexpr int TURNS = 6;    // a round's turns: 82 frames, a fall of some 11 of the 30 m
    constexpr int UNTIMED = 2;  // a turn's first frames, which reload the caches
    constexpr int TIMED = 10;   // some ten milliseconds a side at a thousand casings
    Turns turns;
    std::vector<engine::Ref<engine::SceneObject>> casings;
    for (auto _ : state) {
        casings.clear();
        for (int64_t i = 0; i < count; ++i)
            casings.push_back(ThrowGridCasing(game, *player, numbers, i, y)->GetRef());
        bench::BulletTwin twin(numbers);
        for (int64_t i = 0; i < count; ++i)
            twin.Throw(GridPoint(i, numbers.floorCentre, y), glm::quat(1, 0, 0, 0), 1e9f, false);
        for (int i = 0; i < SETTLE; ++i) {
            game.world.Step(bench::FRAME);
            twin.Frame(bench::FRAME, false);
        }
        double seconds = 0.0;
        for (int k = 0; k < TURNS; ++k) {
            seconds += turns.Take(
                UNTIMED, TIMED, [&] { game.world.Step(bench::FRAME); },
                [&] { twin.Frame(bench::FRAME, false); });
        }
        state.SetIterationTime(seconds);
        float lowest = y;
        for (const auto& ref : casings) {
            if (engine::SceneObject* casing = ref.Get()) {
                lowest = std::min(lowest, casing->GetTransform().Position().y);
                game.world.Destroy(casing);
            }
        }
        game.world.Step(bench::FRAME);  // the casings go at the frame's end
        if (lowest < numbers.floorTop + 1.0f) {
            state.SkipWithError("a casing came down within a metre of the floor in the timing");
            return;
        }
    }
    turns.Report(state);
}

// The revolver's staged reload, started again whenever it ends: start, round by round with the
// cartridges shown one by one, finish.
void BM_GamePlayFrameRevolverReload(benchmark::State& state) {
    bench::GameWorld& game = Session();
    if (!EnterFiringView(state, game, "Weapon8")) return;
    game::Player* player = CurrentPlayer(state);
    if (player == nullptr) return;
    auto* reload = player->Object().GetComponent<game::Reload>();
    if (reload == nullptr) {
        state.SkipWithError("the revolver has no staged reload");
        return;
    }
    int64_t reloads = 0;
    {
        const bench::CountedLoop counted(state);
        for (auto _ : state) {
            if (!reload->Enabled()) {
                state.PauseTiming();
                game::ReloadPress();
                ++reloads;
                state.ResumeTiming();
            }
            game.world.Step(bench::FRAME);
        }
    }
    state.counters["reloads"] = static_cast<double>(reloads);
}

// Live casings: the cost a frame pays for each one in flight or at rest. They are thrown from
// the ejector on a grid, a hand's breadth apart, and kept alive for the whole measurement.
void BM_GamePlayFrameCasings(benchmark::State& state) {
    bench::GameWorld& game = Session();
    if (!EnterFiringView(state, game, "Weapon11")) return;
    game::Player* player = CurrentPlayer(state);
    if (player == nullptr) return;
    if (!player->shell) {
        state.SkipWithError("the gun has no casing template");
        return;
    }
    engine::SceneObject* ejector = game.world.FindWithTag("ShellEject");
    const glm::vec3 origin =
        ejector != nullptr ? ejector->GetTransform().Position() : glm::vec3(0.0f);
    const int64_t count = state.range(0);
    static int64_t spawned = -1;  // the casings of this process, thrown once
    if (spawned >= 0 && spawned != count) {
        state.SkipWithError("one casing count per process: run each on its own");
        return;
    }
    constexpr int64_t ROW = 32;
    constexpr float SPACING = 0.1f;
    for (int64_t i = 0; i < count && spawned < 0; ++i) {
        const glm::vec3 at = origin + glm::vec3(static_cast<float>(i % ROW) * SPACING,
                                                static_cast<float>(i / (ROW * ROW)) * SPACING,
                                                static_cast<float>((i / ROW) % ROW) * SPACING);
        engine::SceneObject* casing =
            game.world.Instantiate(*player->shell, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* s = casing->GetComponent<game::shell>()) s->waitTime = 1e9f;
    }
    spawned = count;
    for (int i = 0; i < 30; ++i)
        game.world.Step(bench::FRAME);
    {
        const bench::CountedLoop counted(state);
        for (auto _ : state)
            game.world.Step(bench::FRAME);
    }
    state.counters["objects"] = static_cast<double>(game.world.ObjectCount());
}

// A control press through the dispatcher's routine, from the press to its action: "ExitButton"
// on the main menu shows "ExitPanel", "NoButton" there brings "MainMenuPanel" back; the two
// alternate, and each is timed until its panel is on show.
void BM_ControlPressToAction(benchmark::State& state) {
    bench::GameWorld& game = Session();
    if (!ReachedOnce(state, game, "until MainMenuPanel 30\nwait 1\n")) return;
    auto* dispatcher = game.world.FindObjectOfType<game::DynamicButtonClick>();
    if (dispatcher == nullptr) {
        state.SkipWithError("no control dispatcher");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        const bool toExit = app::PanelActive(game.world, "MainMenuPanel");
        const char* control = toExit ? "ExitButton" : "NoButton";
        const char* panel = toExit ? "ExitPanel" : "MainMenuPanel";
        const auto begin = std::chrono::steady_clock::now();
        dispatcher->Click(control);
        int64_t n = 0;
        while (!app::PanelActive(game.world, panel) && n < 600) {
            game.world.Step(bench::FRAME);
            ++n;
        }
        const auto end = std::chrono::steady_clock::now();
        if (!app::PanelActive(game.world, panel)) {
            state.SkipWithError((std::string(control) + " never showed " + panel).c_str());
            return;
        }
        frames = n;
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        // The control's block runs out before the next press.
        for (int i = 0; i < 3; ++i)
            game.world.Step(bench::FRAME);
    }
    state.counters["frames"] = static_cast<double>(frames);
}

}  // namespace

// Three repetitions each; the report takes the best.
BENCHMARK(BM_GamePlayFrameIdle)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_GamePlayFrameMinigun)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_GamePlayBareBulletMinigun)->Unit(benchmark::kMicrosecond)->Repetitions(3);
// The same pair over a fixed run of frames, for counting instructions: the held fire's cost goes
// round with the casings' lives and the magazine, so a count over however many frames the
// timing asked for moved by 3% from run to run (scripts/bench-instructions.sh).
BENCHMARK(BM_GamePlayFrameMinigun)->Name("BM_GamePlayFrameMinigun/frames")->Iterations(1200);
BENCHMARK(BM_GamePlayBareBulletMinigun)
    ->Name("BM_GamePlayBareBulletMinigun/frames")
    ->Iterations(1200);
// Forty turns of three seconds' play each side: about two seconds of the machine's time.
BENCHMARK(BM_GamePlayMinigunInTurns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(BM_GamePlayOffscreenIdle)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_GamePlayOffscreenMinigun)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_GamePlayFrameRevolverReload)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_GamePlayFrameCasings)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);
// Flying casings are timed over a fixed number of frames, so that none has landed yet.
BENCHMARK(BM_GamePlayCasingsFlying)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(FLYING_FRAMES);
BENCHMARK(BM_GamePlayBareBulletCasingsFlying)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(FLYING_FRAMES);
BENCHMARK(BM_GamePlayCasingsFlyingInTurns)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_GamePlayCasingsResting)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);
BENCHMARK(BM_GamePlayBareBulletCasingsResting)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);
BENCHMARK(BM_ControlPressToAction)->UseManualTime()->Unit(benchmark::kMicrosecond);
