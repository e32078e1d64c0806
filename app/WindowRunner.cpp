#include "app/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "app/ControlKeys.h"
#include "app/RunLoop.h"
#include "app/PlayerChoices.h"
#include "app/QuickExit.h"
#include "app/Replay.h"
#include "app/StateReport.h"
#include "app/UiState.h"
#include "content/Logo.h"
#include "content/Scenes.h"
#include "engine/Background.h"
#include "engine/Json.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/TestAdOverlay.h"
#include "platform/sdl/SdlPlatform.h"

#ifndef GUNSIM_COMPANY_NAME
#define GUNSIM_COMPANY_NAME "Gunsmith Games"
#endif

namespace {
// Set once the graphics driver is loaded: Mesa keeps allocations for the life of the process and
// frees them from code that is unloaded by then, so a leak check cannot tell them from ours.
bool graphicsDriverLoaded = false;
}  // namespace

/// LeakSanitizer's hook: no leak report for a run that loaded the graphics driver (headless runs
/// of the same binary are still checked).
extern "C" int __lsan_is_turned_off() {
    return graphicsDriverLoaded ? 1 : 0;
}

namespace app {
namespace {

// A stall (a dragged window, a breakpoint) must not make the game leap ahead.
constexpr double MAX_FRAME_SECONDS = 0.1;

}  // namespace

int RunWindow(const Options& options) {
    const bool offscreen = options.mode == Mode::Offscreen;
    platform::SdlConfig config;
    config.offscreen = offscreen;
    config.windowed = options.windowed;
    config.width = options.width;
    config.height = options.height;
    config.companyName = GUNSIM_COMPANY_NAME;
    config.icon = {content::LOGO_TEXT, content::LOGO_INK, content::LOGO_GROUND};
    config.bindings = DesktopControlKeys();
    // The test ads' interstitial takes the taps and the back key while it is on show.
    config.overlayTakesTap = game::TestAdTakesTap;
    config.overlayTakesBack = game::TestAdTakesBack;

    std::filesystem::path captureDir;
    if (!options.captureDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.captureDir, ec);
        if (ec || !std::filesystem::is_directory(options.captureDir)) {
            std::fprintf(stderr, "gunsim: cannot use %s for pictures: %s\n",
                         options.captureDir.c_str(), ec ? ec.message().c_str() : "not a folder");
            return 2;
        }
        captureDir = options.captureDir;
    }

    // The first frame's sounds (the splash's) are made on a worker while the GL context and the
    // renderer start, which keep this thread busy; else that frame made them before its picture.
    // Not from the first: beside the driver's loading a busy thread slowed it.
    std::jthread soundsAhead;
    config.windowMade = [&soundsAhead, first = content::FirstSounds(options.scene)] {
        if (!engine::WorkerThreadsAvailable()) return;
        try {
            soundsAhead = std::jthread([first] {
                for (const engine::AudioClip* clip : first)
                    (void)clip->Data();
            });
        } catch (const std::system_error&) {
            // No thread to be had: the first frame makes them as it plays them.
        }
    };

    std::string error;
    bool noDisplay = false;
    std::unique_ptr<platform::SdlPlatform> device =
        platform::SdlPlatform::Create(config, error, noDisplay);
    graphicsDriverLoaded = true;
    if (!device) {
        std::fprintf(stderr, "gunsim: %s\n", error.c_str());
        return noDisplay ? NO_DISPLAY_EXIT_CODE : WINDOW_FAILED_EXIT_CODE;
    }

    // F11's choice is the player's: kept with the others (when this is the player's game).
    AddPlayerChoice({"FullScreen",
                     [&device]() -> std::optional<engine::SettingsStore::Value> {
                         if (const std::optional<bool> chosen = device->PlayerFullScreen())
                             return *chosen ? 1 : 0;
                         return std::nullopt;
                     },
                     [&device](const engine::SettingsStore::Value& value) {
                         const int* kept = std::get_if<int>(&value);
                         if (kept == nullptr || (*kept != 0 && *kept != 1)) return false;
                         device->SetPlayerFullScreen(*kept == 1);
                         return true;
                     }});

    RunBackend backend;
    backend.device = device.get();
    backend.record = [&device]() -> const platform::PlatformRecord& { return device->Record(); };
    backend.pollInput = [&device](engine::World& world, engine::Input& input) {
        device->PollInput(world, input);
    };
    backend.outputFailure = [&device] { return device->TakeCaptureFailure(); };
    if (!offscreen) {
        backend.away = [&device](double seconds) { device->LeaveFor(seconds); };
        // What the window did while the player was away, and what sounds now.
        AddStateSection("window", [&device](engine::JsonWriter& json, const engine::World&) {
            json.BeginObject();
            json.Key("awayPeriods").Int(device->AwayPeriods());
            json.Key("voicesHeardWhileAway").Int(device->VoicesHeardWhileAway());
            json.Key("voicesSounding").Int(device->VoicesSounding());
            json.Key("soundsStarted").Int(device->Record().soundsStarted);
            json.EndObject();
        });
    }
    backend.deterministic = offscreen;
    backend.endsByItself = offscreen;
    // A file a replay's shot or geometry names: only a plain name, inside the capture folder.
    auto captured = [&captureDir](const std::string& name, const char* suffix,
                                  std::string& reason) -> std::string {
        if (captureDir.empty()) {
            reason = "no --capture-dir to write to";
            return {};
        }
        if (!IsSafeFileName(name)) {
            reason = "a file name is letters, digits, \"_\", \"-\" and inner dots";
            return {};
        }
        return (captureDir / (name + suffix)).string();
    };
    backend.shot = [&device, captured](const std::string& name, std::string& reason) {
        std::string path = captured(name, ".png", reason);
        if (path.empty()) return false;
        device->CaptureFrame(std::move(path));
        return true;
    };
    backend.geometry = [&device, captured](const std::string& name, std::string& reason) {
        std::string path = captured(name, ".txt", reason);
        if (path.empty()) return false;
        device->RecordFrameGeometry(std::move(path));
        return true;
    };

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    bool first = true;
    // A display that does not wait for its refresh (a virtual one, a driver without vsync) would
    // let the loop spin as fast as the machine goes; the cap is a floor under each frame's length
    // that a working vsync at the same rate never notices.
    const int refresh = device->RefreshRate();
    const int fps = options.fps ? *options.fps : (refresh > 0 ? refresh : DEFAULT_FPS);
    const Clock::duration period =
        fps > 0
            ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
            : Clock::duration::zero();
    Clock::time_point nextFrame = Clock::now();
    // Waits out the rest of the frame's share of a second, and the time the window is away.
    auto rest = [&] {
        if (offscreen) return;
        if (device->WaitWhilePaused()) {
            // The time away is not game time: the next frame is an ordinary one.
            first = true;
            nextFrame = Clock::now();
        }
        if (period == Clock::duration::zero()) return;
        nextFrame += period;
        const Clock::time_point now = Clock::now();
        // Behind by more than a frame (a slow frame, a stall): start counting again from now
        // rather than rushing to catch up.
        if (nextFrame < now - period) nextFrame = now;
        std::this_thread::sleep_until(nextFrame);
    };
    if (!offscreen) {
        backend.frameSeconds = [&last, &first, &options] {
            const Clock::time_point now = Clock::now();
            const double seconds =
                first ? options.dt : std::chrono::duration<double>(now - last).count();
            first = false;
            last = now;
            return std::clamp(seconds, 0.0, MAX_FRAME_SECONDS);
        };
    }

    // What a frame costs offscreen, where nothing waits for a display.
    int64_t frames = 0;
    double renderTotal = 0.0, renderWorst = 0.0, frameTotal = 0.0, frameWorst = 0.0,
           firstFrame = 0.0;
    // What the frames after the first gave the driver: the benchmark's minimal program draws as
    // much beside it.
    double drawsTotal = 0.0, blendedDrawsTotal = 0.0, trianglesTotal = 0.0,
           blendedTrianglesTotal = 0.0;
    Clock::time_point frameStart = Clock::now();
    backend.afterFrame = [&] {
        const Clock::time_point now = Clock::now();
        const double frameMs = std::chrono::duration<double, std::milli>(now - frameStart).count();
        frameStart = now;
        rest();
        // The first frame compiles shaders and opens the font: told apart, not averaged in.
        if (frames++ == 0) {
            firstFrame = frameMs;
            return !device->WindowClosed();
        }
        renderTotal += device->LastRenderMilliseconds();
        renderWorst = std::max(renderWorst, device->LastRenderMilliseconds());
        drawsTotal += device->LastDrawCalls();
        blendedDrawsTotal += device->LastBlendedDrawCalls();
        trianglesTotal += static_cast<double>(device->LastTriangles());
        blendedTrianglesTotal += static_cast<double>(device->LastBlendedTriangles());
        frameTotal += frameMs;
        frameWorst = std::max(frameWorst, frameMs);
        return !device->WindowClosed();
    };

    AddScreenStateSection();
    const int code = RunGame(options, backend);
    if (offscreen && frames > 1) {
        const double n = static_cast<double>(frames - 1);
        std::fprintf(
            stderr,
            "gunsim: offscreen %dx%d on %s: %lld frames, frame %.2f ms mean / %.2f ms worst, "
            "render %.2f ms mean / %.2f ms worst (first frame %.0f ms), "
            "%.1f draw calls / %.0f triangles a frame (%.1f / %.0f blended)\n",
            device->ScreenWidth(), device->ScreenHeight(), device->GlRendererName().c_str(),
            static_cast<long long>(frames), frameTotal / n, frameWorst, renderTotal / n,
            renderWorst, firstFrame, drawsTotal / n, trianglesTotal / n, blendedDrawsTotal / n,
            blendedTrianglesTotal / n);
    } else if (offscreen && frames == 1) {
        // Printed as soon as the one picture is finished: the benchmarks time the start-up to it.
        std::fprintf(stderr, "gunsim: offscreen %dx%d on %s: 1 frame (first frame %.0f ms)\n",
                     device->ScreenWidth(), device->ScreenHeight(),
                     device->GlRendererName().c_str(), firstFrame);
    }
    if (offscreen && frames > 0 && !captureDir.empty()) {
        std::fprintf(stderr, "gunsim: pictures in %s\n",
                     std::filesystem::absolute(captureDir).string().c_str());
    }
    // The log, the state dumps, the pictures and the player's settings and choices are written
    // and closed by now; what the device holds is memory and driver state, and its orderly close
    // waited out the audio thread's buffers and the driver's teardown (about 30 ms of an
    // offscreen run). The sound stops first so that nothing plays on while the process ends.
    if (QuickExitAllowed()) {
        device->StopAllSound();
        QuickExit(code);
    }
    return code;
}

}  // namespace app
