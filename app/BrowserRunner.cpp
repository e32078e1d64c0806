#include "app/BrowserRunner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/RunLoop.h"
#include "app/UiState.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/ads/TestAdOverlay.h"
#include "platform/sdl/SdlPlatform.h"

#ifndef GUNSIM_COMPANY_NAME
#define GUNSIM_COMPANY_NAME "Gunsmith Games"
#endif

extern "C" void gunsim_keep_sdl_audio_helpers();

namespace app {
namespace {

// A tab in the background gets no frames; coming back must not make the game leap ahead.
constexpr double MAX_FRAME_SECONDS = 0.1;

// What the page reads: how long frames take, for the figures.
struct FrameStats {
    long long frames = 0;
    double frameTotalMs = 0.0;
    double renderTotalMs = 0.0;
    double renderWorstMs = 0.0;
};

// Everything a run holds, alive from the first frame to the last: main() returns before the
// browser calls the first frame.
struct BrowserGame {
    Options options;
    std::unique_ptr<platform::SdlPlatform> device;
    RunBackend backend;
    std::unique_ptr<GameRun> run;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    bool first = true;
    bool over = false;
    int exitCode = 0;
    FrameStats stats;
    std::string stateText;
};

BrowserGame* game = nullptr;

// The canvas follows the page's size and the screen's pixel ratio (a phone turned over).
void FitCanvas(BrowserGame& g) {
    double cssWidth = 0.0, cssHeight = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(cssWidth * ratio + 0.5));
    const int height = std::max(1, static_cast<int>(cssHeight * ratio + 0.5));
    g.device->FitToCanvas(width, height);
}

void Frame(void*) {
    BrowserGame& g = *game;
    if (g.over) return;
    FitCanvas(g);
    const auto frameStart = std::chrono::steady_clock::now();
    if (!g.run->Frame()) {
        g.over = true;
        g.exitCode = g.run->Finish();
        emscripten_cancel_main_loop();
        EM_ASM(
            {
                if (Module.gunsimOver) Module.gunsimOver($0);
            },
            g.exitCode);
        return;
    }
    if (++g.stats.frames == 1) {
        EM_ASM({
            if (Module.gunsimFirstFrame) Module.gunsimFirstFrame();
        });
    }
    g.stats.frameTotalMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart)
            .count();
    g.stats.renderTotalMs += g.device->LastRenderMilliseconds();
    g.stats.renderWorstMs = std::max(g.stats.renderWorstMs, g.device->LastRenderMilliseconds());
}

}  // namespace

int RunBrowser(const Options& options) {
    gunsim_keep_sdl_audio_helpers();
    game = new BrowserGame();  // lives as long as the page
    BrowserGame& g = *game;
    g.options = options;
    platform::SdlConfig config;
    config.width = options.width;
    config.height = options.height;
    config.companyName = GUNSIM_COMPANY_NAME;
    // The test ads' interstitial takes the taps and the back key while it is on show.
    config.overlayTakesTap = game::TestAdTakesTap;
    config.overlayTakesBack = game::TestAdTakesBack;
    std::string error;
    g.device = platform::SdlPlatform::Create(config, error);
    if (!g.device) {
        std::fprintf(stderr, "gunsim: %s\n", error.c_str());
        EM_ASM(
            {
                if (Module.gunsimOver) Module.gunsimOver(4, UTF8ToString($0));
            },
            error.c_str());
        return 4;
    }
    platform::SdlPlatform* device = g.device.get();
    g.backend.device = device;
    g.backend.record = [device]() -> const platform::PlatformRecord& { return device->Record(); };
    g.backend.pollInput = [device](engine::World& world, engine::Input& input) {
        device->PollInput(world, input);
    };
    g.backend.deterministic = false;
    g.backend.endsByItself = false;
    g.backend.frameSeconds = [&g] {
        const auto now = std::chrono::steady_clock::now();
        const double seconds =
            g.first ? g.options.dt : std::chrono::duration<double>(now - g.last).count();
        g.first = false;
        g.last = now;
        return std::clamp(seconds, 0.0, MAX_FRAME_SECONDS);
    };
    AddScreenStateSection();
    g.run = std::make_unique<GameRun>(g.options, g.backend);
    int exitCode = 0;
    if (!g.run->Start(exitCode)) {
        g.run->Finish();
        EM_ASM(
            {
                if (Module.gunsimOver) Module.gunsimOver($0);
            },
            exitCode);
        return exitCode;
    }
    FitCanvas(g);
    // Frames at the display's pace (requestAnimationFrame); main returns and the page runs on.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
    return 0;
}

}  // namespace app

// What the page and its tests read.
extern "C" {

/// The state dump as it stands, as JSON.
EMSCRIPTEN_KEEPALIVE const char* gunsim_state() {
    if (app::game == nullptr || !app::game->run) return "null";
    app::game->stateText = app::game->run->StateNow();
    return app::game->stateText.c_str();
}

/// Frame figures since the start: frames, mean frame and render milliseconds, worst render.
EMSCRIPTEN_KEEPALIVE const char* gunsim_frame_stats() {
    static std::string text;
    if (app::game == nullptr || !app::game->device) return "null";
    const app::FrameStats& s = app::game->stats;
    const double n = s.frames > 0 ? static_cast<double>(s.frames) : 1.0;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "{\"frames\":%lld,\"frameMs\":%.3f,\"renderMs\":%.3f,\"renderWorstMs\":%.3f,"
                  "\"width\":%d,\"height\":%d}",
                  s.frames, s.frameTotalMs / n, s.renderTotalMs / n, s.renderWorstMs,
                  app::game->device->ScreenWidth(), app::game->device->ScreenHeight());
    text = buffer;
    return text.c_str();
}

/// The world rotation of the object named `name` as [w, x, y, z], or null: how far a turn went.
EMSCRIPTEN_KEEPALIVE const char* gunsim_object_rotation(const char* name) {
    static std::string text;
    const engine::World* world =
        app::game != nullptr && app::game->run ? app::game->run->WorldNow() : nullptr;
    const engine::SceneObject* object = world != nullptr ? world->Find(name) : nullptr;
    if (object == nullptr) return "null";
    const glm::quat q = object->GetTransform().Rotation();
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "[%.6f,%.6f,%.6f,%.6f]", static_cast<double>(q.w),
                  static_cast<double>(q.x), static_cast<double>(q.y), static_cast<double>(q.z));
    text = buffer;
    return text.c_str();
}

/// Starts the figures afresh (a test measures one view).
EMSCRIPTEN_KEEPALIVE void gunsim_reset_frame_stats() {
    if (app::game != nullptr) app::game->stats = {};
}
}
