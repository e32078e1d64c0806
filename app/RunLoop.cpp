#include "app/RunLoop.h"

#include <csignal>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <iterator>
#include <optional>

#include "adsdk/AdNetwork.h"
#include "app/AdsState.h"
#include "app/DrawnState.h"
#include "app/FlowState.h"
#include "app/Monkey.h"
#include "app/PlayerChoices.h"
#include "app/PlayerFiles.h"
#include "app/Replay.h"
#include "app/StateReport.h"
#include "app/UiState.h"
#include "app/WeaponsState.h"
#include "content/Presentation.h"
#include "content/Scenes.h"
#include "engine/Background.h"
#include "engine/Log.h"
#include "engine/OutputFile.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/TestAdOverlay.h"
#include "platform/headless/HeadlessPlatform.h"

#ifndef GUNSIM_COMPANY_NAME
#define GUNSIM_COMPANY_NAME "Gunsmith Games"
#endif

namespace app {
namespace {

// Without a replay or a limit a headless run still has to end.
constexpr double DEFAULT_HEADLESS_SECONDS = 10.0;

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "gunsim: %s\n", message.c_str());
    return code;
}

volatile std::sig_atomic_t interruptSignal = 0;

extern "C" void OnInterrupt(int signal) {
    interruptSignal = signal;
}

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};

// The run's signals end the frame loop instead of the process, so that the run can say it was
// stopped and still write what it was asked to. The handler is reset by its first signal: a
// second Ctrl-C ends a run that is stuck.
class InterruptGuard {
  public:
    InterruptGuard() {
        interruptSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = static_cast<int>(static_cast<unsigned>(SA_RESETHAND) | SA_RESTART);
        for (size_t i = 0; i < std::size(INTERRUPTS); ++i)
            ::sigaction(INTERRUPTS[i], &action, &previous_[i]);
    }
    ~InterruptGuard() {
        for (size_t i = 0; i < std::size(INTERRUPTS); ++i)
            ::sigaction(INTERRUPTS[i], &previous_[i], nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

  private:
    struct sigaction previous_[std::size(INTERRUPTS)]{};
};

int InterruptSignal() {
    return static_cast<int>(interruptSignal);
}

std::string SignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(signal);
    }
}

}  // namespace

int64_t FramesFor(double seconds, double dt) {
    if (seconds <= 0.0) return 0;
    // A hair of slack so that 3.9 s at 1/60 is 234 frames, not 235 from rounding noise.
    const double frames = std::ceil(seconds / dt - 1e-9);
    // Saturates rather than overflowing: a conversion out of range is undefined.
    if (!(frames < 9.0e18)) return INT64_MAX;
    return static_cast<int64_t>(frames);
}

struct GameRun::State {
    State(const Options& o, RunBackend& b) : options(o), backend(b) {}
    const Options options;
    RunBackend& backend;
    std::unique_ptr<InterruptGuard> interrupts;
    engine::Log log;
    std::shared_ptr<engine::FileSink> logFile;
    // A monkey run watches the error lines from the first one on.
    std::shared_ptr<ErrorWatch> errorWatch;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<ReplayPlayer> player;
    std::unique_ptr<Monkey> monkey;
    // The player's game only; null in repeatable runs.
    std::unique_ptr<KeptChoices> choices;
    std::optional<int64_t> limit;
    int64_t frame = 0;
    int exitCode = 0;
    bool started = false;
};

GameRun::GameRun(const Options& options, RunBackend& backend)
    : state_(std::make_unique<State>(options, backend)) {}

GameRun::~GameRun() = default;

bool GameRun::Start(int& exitCode) {
    const Options& options = state_->options;
    RunBackend& backend = state_->backend;
    engine::Log& log = state_->log;
    engine::LogLevel level = engine::LogLevel::Info;
    if (!engine::ParseLogLevel(options.logLevel, level)) {
        exitCode =
            Fail(2, "--log-level wants debug, info or error, not \"" + options.logLevel + "\"");
        return false;
    }
    state_->interrupts = std::make_unique<InterruptGuard>();
    log.SetMinLevel(level);
    if (!options.logOut.empty()) {
        state_->logFile = std::make_shared<engine::FileSink>(options.logOut);
        if (!state_->logFile->Ok()) {
            exitCode = Fail(OUTPUT_FAILED_EXIT_CODE, "the log: " + state_->logFile->Error());
            return false;
        }
        log.AddSink(state_->logFile);
    } else {
        // Errors still reach the player who asked for no log file.
        struct ErrorsOnly : engine::LogSink {
            engine::StreamSink err{stderr};
            void Write(const engine::LogLine& line) override {
                if (line.level == engine::LogLevel::Error) err.Write(line);
            }
        };
        log.AddSink(std::make_shared<ErrorsOnly>());
    }
    // The player's game leaves its last log where a bug report can pick it up.
    const bool playersGame = !backend.deterministic;
    SayWhereFilesGo(playersGame);
    if (playersGame) {
        if (auto lastLog = LastLogSink()) log.AddSink(lastLog);
    }
    if (options.monkey) {
        state_->errorWatch = std::make_shared<ErrorWatch>();
        log.AddSink(state_->errorWatch);
    }

    std::optional<ReplayScript> script;
    if (!options.replay.empty()) {
        ReplayScript loaded;
        std::string error;
        if (!LoadReplay(options.replay, loaded, error)) {
            exitCode = Fail(2, error);
            return false;
        }
        script = std::move(loaded);
    }

    engine::Platform& device = *backend.device;

    adsdk::AdNetworkSettings adSettings;
    adSettings.seed = options.seed;
    adSettings.latencySeconds = options.adLatency;
    adSettings.fillRate = options.adFill;
    adSettings.workerThread = engine::WorkerThreadsAvailable();
    adsdk::AdNetwork::SetDefault(std::make_shared<adsdk::AdNetwork>(adSettings));

    state_->world = std::make_unique<engine::World>(device, log, options.seed);
    engine::World& world = *state_->world;
    world.SetDeterministicJoins(backend.deterministic);
    // The player's game keeps its settings store (volume, mute) and its choices in the config
    // folder, and they come back before the first scene is built; --fresh starts from neither.
    // Repeatable runs start from an empty store in memory and keep no choices, so that nothing on
    // this machine changes what they do.
    if (!backend.deterministic) {
        const std::string folder = platform::UserConfigFolder();
        auto settings = std::make_unique<engine::SettingsStore>(folder + "/" + SETTINGS_FILE, &log);
        if (!options.fresh) settings->Load();
        world.SetSettings(std::move(settings));
        state_->choices = std::make_unique<KeptChoices>(folder + "/" + CHOICES_FILE, log);
        state_->choices->Restore(options.fresh);
    }
    // Ads run on the unscaled clock so that they keep arriving while the game is paused.
    world.AddFrameStartHook(
        [&world] { adsdk::AdNetwork::Default()->DeliverDue(world.RealTime()); });
    // The network's test ads go over the game in every frame's draw list.
    game::AddTestAdOverlay(world);
    content::RegisterResources();
    content::RegisterScenes(world.Scenes());
    content::PrepareStartScene(world.Scenes(), options.scene);
    content::SetDeveloperKeys(options.developer);
    // Pointers reach the widgets before the frame steps see them.
    engine::UiSystem::Of(world);
    AddAdsStateSection();
    AddUiStateSection();
    AddWeaponsStateSection();
    AddDrawnStateSection();
    AddFlowStateSection();

    std::unique_ptr<ReplayPlayer>& player = state_->player;
    if (script) {
        ReplayHost host;
        host.panelActive = [&world](const std::string& name) { return PanelActive(world, name); };
        const std::string stateDir = options.stateDir.empty() ? "." : options.stateDir;
        host.writeState = [&world, &backend, stateDir](const std::string& name,
                                                       std::string& error) {
            // The name was checked when the replay was read; a link or a device sitting at it is
            // replaced or refused, never written through.
            engine::OutputFileRules rules;
            rules.allowDevices = false;
            return engine::WriteWholeFile(stateDir + "/" + name, StateJson(world, backend.record()),
                                          error, rules);
        };
        host.closeAd = [] { adsdk::AdNetwork::Default()->CloseInterstitial(); };
        host.shot = backend.shot;
        host.geometry = backend.geometry;
        host.away = backend.away;
        host.controlCentre = [&world](const std::string& name, glm::vec2& centre) {
            const std::optional<glm::vec2> found = engine::UiSystem::Of(world).ControlCentre(name);
            if (found) centre = *found;
            return found.has_value();
        };
        host.controlShown = [&world](const std::string& name) {
            const engine::DrawList& frame = world.LastDrawList();
            for (const auto* layer : {&frame.behind, &frame.front}) {
                for (const engine::DrawPrimitive& p : *layer) {
                    if (p.source == name) return true;
                }
            }
            return false;
        };
        player = std::make_unique<ReplayPlayer>(std::move(*script), std::move(host));
        world.SetInputFeeder(
            [&world, &player](engine::Input& input) { player->FrameStart(world, input); });
    }

    if (backend.pollInput) {
        // Device events first, so a replay's scripted input lands on top of them.
        world.SetInputFeeder([&world, &backend, &player](engine::Input& input) {
            backend.pollInput(world, input);
            if (player) player->FrameStart(world, input);
        });
    }

    std::unique_ptr<Monkey>& monkey = state_->monkey;
    if (options.monkey) {
        monkey = std::make_unique<Monkey>(options.seed, *options.monkey);
        // Its events land on top of the device's and the replay's.
        world.SetInputFeeder([&world, &backend, &player, &monkey](engine::Input& input) {
            if (backend.pollInput) backend.pollInput(world, input);
            if (player) player->FrameStart(world, input);
            monkey->FrameStart(world, input);
        });
    }

    if (!world.LoadSceneNow(options.scene)) {
        exitCode = Fail(2, "no scene named \"" + options.scene + "\"");
        return false;
    }

    std::optional<int64_t>& limit = state_->limit;
    if (options.frames) limit = *options.frames;
    if (options.seconds) {
        const int64_t frames = FramesFor(*options.seconds, options.dt);
        limit = limit ? std::min(*limit, frames) : frames;
    }
    if (!limit && !player && !monkey && backend.endsByItself) {
        limit = FramesFor(DEFAULT_HEADLESS_SECONDS, options.dt);
    }
    // Nothing reads the frame's draw list without a replay (its waits for controls on screen, its
    // dumps) or a dump at the end; a device that draws builds it regardless.
    if (!player && options.stateOut.empty()) world.KeepDrawList(false);
    state_->started = true;
    return true;
}

bool GameRun::Frame() {
    State& s = *state_;
    if (s.limit && s.frame >= *s.limit) return false;
    ++s.frame;
    engine::World& world = *s.world;
    RunBackend& backend = s.backend;
    world.Step(backend.frameSeconds ? backend.frameSeconds() : s.options.dt);
    if (s.choices) s.choices->SaveIfChanged();
    if (s.player && s.player->FailureCode() != 0) {
        s.exitCode = s.player->FailureCode();
        std::fprintf(stderr, "gunsim: %s\n", s.player->Failure().c_str());
        return false;
    }
    if (s.monkey) {
        const std::string broken = s.monkey->AfterFrame(world, *s.errorWatch);
        if (!broken.empty()) {
            std::fprintf(stderr, "gunsim: monkey: %s\n", broken.c_str());
            s.exitCode = 4;
            return false;
        }
    }
    if ((s.player || s.monkey) && (!s.player || s.player->Finished()) &&
        (!s.monkey || s.monkey->Finished())) {
        return false;
    }
    if (backend.outputFailure) {
        if (const std::string lost = backend.outputFailure(); !lost.empty()) {
            std::fprintf(stderr, "gunsim: %s\n", lost.c_str());
            s.exitCode = OUTPUT_FAILED_EXIT_CODE;
            return false;
        }
    }
    if (const int signal = InterruptSignal(); signal != 0) {
        s.log.Info("Interrupted by " + SignalName(signal));
        std::fprintf(stderr, "gunsim: interrupted by %s at frame %lld\n",
                     SignalName(signal).c_str(), static_cast<long long>(world.FrameCount()));
        s.exitCode = SIGNAL_EXIT_CODE_BASE + signal;
        return false;
    }
    if (backend.device->QuitRequested()) return false;
    if (backend.afterFrame && !backend.afterFrame()) return false;
    return true;
}

int GameRun::Finish() {
    State& s = *state_;
    int exitCode = s.exitCode;
    if (s.started) {
        if (s.monkey) std::fprintf(stderr, "gunsim: %s\n", s.monkey->Summary(*s.world).c_str());
        if (!s.options.stateOut.empty()) {
            std::string error;
            if (!WriteState(s.options.stateOut, StateJson(*s.world, s.backend.record()), error)) {
                std::fprintf(stderr, "gunsim: the state dump is lost: %s\n", error.c_str());
                if (exitCode == 0) exitCode = OUTPUT_FAILED_EXIT_CODE;
            }
        }
    }
    // The world goes first, so that what its teardown logs is in the file too.
    s.monkey.reset();
    s.player.reset();
    s.choices.reset();
    s.world.reset();
    if (s.logFile) {
        std::string error;
        if (!s.logFile->Finish(error)) {
            std::fprintf(stderr, "gunsim: the log is lost: %s\n", error.c_str());
            if (exitCode == 0) exitCode = OUTPUT_FAILED_EXIT_CODE;
        }
        s.logFile.reset();
    }
    s.interrupts.reset();
    return exitCode;
}

const engine::World* GameRun::WorldNow() const {
    return state_->world.get();
}

std::string GameRun::StateNow() const {
    if (!state_->world) return "null";
    return StateJson(*state_->world, state_->backend.record());
}

int RunGame(const Options& options, RunBackend& backend) {
    GameRun run(options, backend);
    int exitCode = 0;
    if (!run.Start(exitCode)) {
        // What was opened is closed (the log kept) without a state dump.
        run.Finish();
        return exitCode;
    }
    while (run.Frame()) {
    }
    return run.Finish();
}

int RunHeadless(const Options& options) {
    platform::HeadlessConfig config;
    config.companyName = GUNSIM_COMPANY_NAME;
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    platform::HeadlessPlatform device(config);
    RunBackend backend;
    backend.device = &device;
    backend.record = [&device]() -> const platform::PlatformRecord& { return device.Record(); };
    return RunGame(options, backend);
}

}  // namespace app
