#include "platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiSystem.h"
#include "platform/DeviceIdentity.h"
#include "platform/UrlOpener.h"
#include "platform/sdl/FontLookup.h"
#include "platform/sdl/GlFunctions.h"
#include "platform/sdl/LateLibraries.h"
#include "platform/sdl/LogoIcon.h"
#include "platform/sdl/PngFile.h"

namespace platform {
namespace {

// Touch ids that buttons and keys use to press on-screen controls, far from real fingers'.
constexpr int CONTROL_TOUCH_BASE = 1000;
// Pointers of bound keys count from 1 in the table's order; a pad button's is 16 plus its number.
constexpr int FIRST_KEY_POINTER = 1;
constexpr int FIRST_PAD_POINTER = 16;
constexpr int FIRST_WHEEL_POINTER = 64;
constexpr float STICK_DEAD_ZONE = 0.18f;
constexpr int SHAKE_FRAMES = 10;
constexpr float SHAKE_AMPLITUDE = 0.008f;  // of the screen

}  // namespace

SdlPlatform::SdlPlatform(const SdlConfig& config)
    : config_(config),
      renderer_(std::make_unique<GlRenderer>()),
      audio_(std::make_unique<SdlAudio>()) {
    // The same layout as the headless platform: the writable folder is the data path's parent.
    dataPath_ = UserDataFolder() + "/data";
    persistentDataPath_ = UserDataFolder() + "/files";
    screen_ = {config.width, config.height};
}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlConfig& config, std::string& error,
                                                 bool& noDisplay) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(config));
    noDisplay = false;
    if (!platform->Open(error)) {
        noDisplay = platform->noDisplay_;
        return nullptr;
    }
    return platform;
}

namespace {
// The font file, looked up on a thread of its own where there are threads, which then opens the
// font engine's library too; `error` holds the reason by the time an empty answer comes.
std::future<std::string> LookUpFont(const std::string& configured, std::string& error) {
    auto lookUp = [configured, &error] {
        std::string file = FindFontFile(configured, error);
        std::string ignored;  // the font engine's start reports it
        (void)LoadTtf(ignored);
        return file;
    };
#ifndef __EMSCRIPTEN__
    try {
        return std::async(std::launch::async, lookUp);
    } catch (const std::system_error&) {
        // No thread to be had: looked up when asked for, on this one.
    }
#endif
    return std::async(std::launch::deferred, lookUp);
}

}  // namespace

bool SdlPlatform::Open(std::string& error) {
    if (config_.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // No sound card is needed for pictures; the dummy driver still runs the mixer.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // The run loop handles SIGINT and SIGTERM itself, so that a stopped run says so in its exit
    // code; SDL would turn them into a closed window, which is a success.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // With no display SDL falls back to a driver that shows nothing, and the game would run
    // unseen until killed. A driver the user asked for (tests do) is theirs to have.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!config_.offscreen && (asked == nullptr || *asked == '\0') && driver != nullptr &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = "no display: try --offscreen";
        noDisplay_ = true;
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0; the shaders are rewritten for it as they are compiled.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!config_.offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, config_.width, config_.height, flags);
    if (window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // Fontconfig reads its whole configuration to answer: that goes on beside the context's
    // making. Not beside the driver's loading: with it running there, the loading took 4-5 ms
    // longer and the process's end 9-12 ms longer (measured; why the end is not known).
    std::string fontError;
    std::future<std::string> fontLookup = LookUpFont(config_.fontPath, fontError);
    if (config_.windowMade) config_.windowMade();
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    const char* missing = nullptr;
    if (!gl::Load(missing)) {
        error = std::string("the OpenGL driver lacks ") + missing;
        return false;
    }
    const auto* rendererName = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    glRenderer_ = rendererName != nullptr ? rendererName : "";
    // Offscreen frames are pictures, not shown: no reason to wait for a display's refresh.
    SDL_GL_SetSwapInterval(config_.offscreen ? 0 : 1);
    vsync_ = !config_.offscreen && SDL_GL_GetSwapInterval() != 0;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) screen_ = {w, h};

    const std::string fontFile = fontLookup.get();
    std::string noEngine;
    const TtfLibrary* ttf = LoadTtf(noEngine);
    if (ttf == nullptr) {
        error = "cannot start the font engine: " + noEngine;
        return false;
    }
    if (ttf->TTF_Init() != 0) {
        error = std::string("cannot start the font engine: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = ttf;
    if (fontFile.empty()) {
        error = fontError;
        return false;
    }
    if (!renderer_->Init(fontFile, error)) return false;
    // The offscreen driver has no title bar to show an icon in.
    if (!config_.icon.text.empty() && !config_.offscreen) {
        // A desktop shows the icon at 16 to 64 pixels; SDL scales this one down.
        std::string iconError;
        if (SurfacePtr icon = DrawLogoIcon(config_.icon, 64, fontFile, iconError)) {
            SDL_SetWindowIcon(window_, icon.get());
        } else {
            SDL_Log("no window icon: %s", iconError.c_str());
        }
    }

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        std::string audioError;
        // SDL's audio thread waits out two buffers when the device closes: 46 ms of every
        // offscreen run's exit with the desktop's buffers, 12 ms with these (nothing is heard
        // offscreen, so their latency does not matter).
        if (!audio_->Open(audioError, config_.offscreen ? 256 : 1024))
            SDL_Log("%s", audioError.c_str());
    } else {
        SDL_Log("no sound: %s", SDL_GetError());
    }
    // A pad on the machine must not steer a scripted offscreen run.
    if (!config_.offscreen && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        for (int i = 0; i < SDL_NumJoysticks() && pad_ == nullptr; ++i) {
            if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
        }
    }
    return true;
}

SdlPlatform::~SdlPlatform() {
    if (pad_ != nullptr) SDL_GameControllerClose(pad_);
    audio_.reset();
    // The renderer's GL objects go while the context is still there.
    if (context_ != nullptr) {
        renderer_.reset();
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (ttfStarted_ != nullptr) ttfStarted_->TTF_Quit();
    if (sdlStarted_) SDL_Quit();
}

std::optional<std::string> SdlPlatform::SecureSetting(const std::string& name) {
    if (name != "android_id") return std::nullopt;
    if (auto fromEnvironment = AndroidIdFromEnvironment()) return fromEnvironment;
    if (!androidIdLoaded_) {
        std::string error;
        androidId_ = KeptOrRunOnlyIdentity(UserDataFolder(), error, ReportToLog);
        androidIdLoaded_ = true;
    }
    return androidId_;
}

void SdlPlatform::SetSleepTimeout(int seconds) {
    record_.sleepTimeout = seconds;
    if (seconds < 0) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlPlatform::SetFullScreen(bool fullScreen) {
    record_.fullScreen = fullScreen;
    if (config_.windowed || config_.offscreen) return;
    // The game asks for full screen at every start; a player who chose otherwise keeps a window.
    actualFullScreen_ = playerFullScreen_.value_or(fullScreen);
    ApplyFullScreen();
}

void SdlPlatform::SetPlayerFullScreen(bool fullScreen) {
    playerFullScreen_ = fullScreen;
    if (config_.windowed || config_.offscreen) return;
    actualFullScreen_ = fullScreen;
    ApplyFullScreen();
}

void SdlPlatform::ApplyFullScreen() {
    if (window_ == nullptr || config_.offscreen) return;
#ifdef __EMSCRIPTEN__
    // A page may only go full screen from a touch; the page does it on the first one it gets.
    EM_ASM({ Module.gunsimWantsFullScreen = !!$0; }, actualFullScreen_ ? 1 : 0);
    return;
#endif
    SDL_SetWindowFullscreen(window_, actualFullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) screen_ = {w, h};
}

bool SdlPlatform::OpenUrl(const std::string& url, std::string& error) {
    if (url.empty()) {
        error = "empty URL";
        return false;
    }
    record_.openedUrls.push_back(url);
    if (!DesktopCanOpen(url)) {
        const std::string scheme = UrlScheme(url);
        error = scheme.empty() ? "the URL has no scheme the desktop can open"
                               : "the desktop cannot open \"" + scheme + ":\" URLs";
        return false;
    }
    // A machine without a display has nobody to show a browser to.
    if (config_.offscreen) return true;
#ifdef __EMSCRIPTEN__
    // A new tab that cannot reach back into the game's page.
    EM_ASM(
        {
            const url = UTF8ToString($0);
            (Module.gunsimOpenedUrls = Module.gunsimOpenedUrls || []).push(url);
            window.open(url, "_blank", "noopener,noreferrer");
        },
        url.c_str());
    return true;
#endif
    // SDL hands the URL to the desktop's opener as one argument, without a shell.
    if (SDL_OpenURL(url.c_str()) != 0) {
        error = std::string("cannot open the URL: ") + SDL_GetError();
        return false;
    }
    return true;
}

void SdlPlatform::Vibrate() {
    ++record_.vibrations;
    if (pad_ != nullptr) SDL_GameControllerRumble(pad_, 0x6000, 0xC000, 120);
#ifdef __EMSCRIPTEN__
    // Browsers ignore it until the page has had a touch; the page counts the calls it made.
    EM_ASM({
        if (navigator.vibrate && navigator.vibrate(40))
            Module.gunsimVibrations = (Module.gunsimVibrations || 0) + 1;
    });
#endif
    shakeFrames_ = SHAKE_FRAMES;
}

void SdlPlatform::RequestScreenshot(const std::string& path, int superSize) {
    record_.screenshots.push_back({path, superSize});
    screenshots_.push_back({path, superSize < 1 ? 1 : superSize});
}

void SdlPlatform::PlaySound(int sourceId, const engine::AudioClip& clip, bool loop, float volume) {
    ++record_.soundsStarted;
    audio_->Play(sourceId, clip, loop, volume);
}

void SdlPlatform::SetMasterVolume(float volume) {
    record_.masterVolume = volume;
    audio_->SetMasterVolume(volume);
}

int SdlPlatform::RefreshRate() const {
    if (window_ == nullptr || config_.offscreen) return 0;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void SdlPlatform::WindowEvent(const SDL_WindowEvent& event) {
    const bool wasPaused = Paused();
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window_, &w, &h);
            if (w > 0 && h > 0) screen_ = {w, h};
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // A window brought back is being looked at, even where no window manager hands it
            // the focus.
            minimised_ = false;
            unfocused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            unfocused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused_ = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            exposed_ = true;
            break;
        default:
            break;
    }
    // Pictures are made with nobody looking: only a real window pauses.
    if (config_.offscreen) minimised_ = unfocused_ = false;
    if (Paused() != wasPaused) {
        audio_->Pause(Paused());
        if (Paused()) ++awayPeriods_;
    }
}

namespace {
void PushWindowEvent(SDL_Window* window, Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = what;
    event.window.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}
}  // namespace

void SdlPlatform::LeaveFor(double seconds) {
    if (window_ == nullptr) return;
    PushWindowEvent(window_, SDL_WINDOWEVENT_FOCUS_LOST);
    returnAt_ = SDL_GetTicks64() + static_cast<uint64_t>(std::max(seconds, 0.0) * 1000.0) + 1;
}

int SdlPlatform::VoicesSounding() const {
    return audio_ != nullptr ? audio_->Sounding() : 0;
}

bool SdlPlatform::WaitWhilePaused() {
    bool waited = false;
    while (Paused() && !windowClosed_) {
        waited = true;
        int timeout = 250;
        if (returnAt_ != 0) {
            const uint64_t now = SDL_GetTicks64();
            timeout =
                now >= returnAt_ ? 0 : static_cast<int>(std::min<uint64_t>(250, returnAt_ - now));
        }
        SDL_WaitEventTimeout(nullptr, timeout);
        voicesWhileAway_ = std::max(voicesWhileAway_, VoicesSounding());
        if (returnAt_ != 0 && SDL_GetTicks64() >= returnAt_) {
            returnAt_ = 0;
            PushWindowEvent(window_, SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0)
            windowClosed_ = true;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
            WindowEvent(event.window);
        // A click on a window that lost the focus brings the player back to it; other keys and
        // clicks that reach a window the player has left are not the game's, and dropped, they
        // do not wake the wait again.
        if (!minimised_ && SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN,
                                          SDL_MOUSEBUTTONDOWN) > 0) {
            unfocused_ = false;
            audio_->Pause(false);
        }
        // Only the player's input: a window event that came in meanwhile (the focus back) is
        // read on the next turn.
        if (Paused()) SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE);
    }
    return waited;
}

namespace {
bool SamePrimitives(const std::vector<engine::DrawPrimitive>& a,
                    const std::vector<engine::DrawPrimitive>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const engine::DrawPrimitive& x = a[i];
        const engine::DrawPrimitive& y = b[i];
        if (x.kind != y.kind || x.min != y.min || x.size != y.size || x.color != y.color ||
            x.edge != y.edge || x.radius != y.radius || x.border != y.border || x.text != y.text ||
            x.fontPixels != y.fontPixels || x.align != y.align || x.picture != y.picture) {
            return false;
        }
    }
    return true;
}

// The same picture as the last one presented: the window already shows it.
bool SamePicture(const engine::DrawList& a, const engine::DrawList& b) {
    if (a.screen != b.screen || a.clearColor != b.clearColor || a.camera.view != b.camera.view ||
        a.camera.projection != b.camera.projection || a.meshes.size() != b.meshes.size()) {
        return false;
    }
    for (size_t i = 0; i < a.meshes.size(); ++i) {
        if (a.meshes[i].mesh != b.meshes[i].mesh || a.meshes[i].model != b.meshes[i].model ||
            a.meshes[i].tint != b.meshes[i].tint) {
            return false;
        }
    }
    return SamePrimitives(a.behind, b.behind) && SamePrimitives(a.front, b.front) &&
           SamePrimitives(a.overlay, b.overlay);
}
}  // namespace

void SdlPlatform::Render(const engine::DrawList& frame, engine::Log& log) {
    // A window at rest (a menu nobody touches) would draw the same picture sixty times a second;
    // it keeps the one it shows instead, unless the window was uncovered or a picture is asked.
    if (!config_.offscreen && !exposed_ && shakeFrames_ == 0 && screenshots_.empty() &&
        capturePath_.empty() && geometryPath_.empty() && lastPresented_ &&
        SamePicture(frame, *lastPresented_)) {
        lastRenderMs_ = 0.0;
        return;
    }
    exposed_ = false;
    if (!config_.offscreen) lastPresented_ = frame;
    const auto start = std::chrono::steady_clock::now();
    FrameExtras extras;
    if (shakeFrames_ > 0) {
        // A fixed pattern, not random numbers: offscreen pictures stay repeatable.
        const auto k = static_cast<float>(shakeFrames_);
        const float amplitude = SHAKE_AMPLITUDE * k / static_cast<float>(SHAKE_FRAMES);
        extras.shake = {amplitude * std::sin(k * 2.1f), amplitude * std::cos(k * 1.7f)};
        --shakeFrames_;
    }
    for (const Shot& shot : screenshots_) {
        const std::vector<uint8_t> pixels =
            renderer_->RenderOffscreen(frame, shot.superSize, extras);
        std::string error = "the picture is too large for the graphics driver";
        if (pixels.empty() || !WritePng(shot.path, frame.screen.x * shot.superSize,
                                        frame.screen.y * shot.superSize, pixels, error)) {
            log.Error("Screenshot " + shot.path + ": " + error);
        }
    }
    screenshots_.clear();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    std::string geometry;
    if (!geometryPath_.empty()) renderer_->RecordNextFrame(&geometry);
    renderer_->DrawFrame(frame, 1.0f, extras);
    if (std::string sceneError = renderer_->TakeSceneError(); !sceneError.empty())
        log.Error("Renderer: " + sceneError);
    if (!capturePath_.empty()) {
        std::string error;
        // The name comes from a replay, which a player may have been handed: never through a
        // link or onto a device.
        engine::OutputFileRules rules;
        rules.allowDevices = false;
        if (!WritePng(capturePath_, frame.screen.x, frame.screen.y,
                      renderer_->ReadPixels(frame.screen.x, frame.screen.y), error, rules)) {
            if (captureFailure_.empty()) captureFailure_ = "a picture is lost: " + error;
        }
        capturePath_.clear();
    }
    if (!geometryPath_.empty()) {
        std::string error;
        engine::OutputFileRules rules;  // a replay's name, as a picture's
        rules.allowDevices = false;
        if (!engine::WriteWholeFile(geometryPath_, geometry, error, rules) &&
            captureFailure_.empty())
            captureFailure_ = "a frame's triangles are lost: " + error;
        geometryPath_.clear();
    }
    SDL_GL_SwapWindow(window_);
    if (config_.offscreen) gl::Finish();  // so the measured time is the frame's whole cost
    lastRenderMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

#ifdef __EMSCRIPTEN__
void SdlPlatform::FitToCanvas(int width, int height) {
    if (width == screen_.x && height == screen_.y) return;
    emscripten_set_canvas_element_size("#canvas", width, height);
    screen_ = {width, height};
}
#endif

glm::vec2 SdlPlatform::MouseToScreen(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const float sx = w > 0 ? static_cast<float>(screen_.x) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(screen_.y) / static_cast<float>(h) : 1.0f;
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(screen_.y) - (static_cast<float>(y) + 0.5f) * sy};
}

int SdlPlatform::FingerFor(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    const int id = nextFinger_;
    nextFinger_ = (nextFinger_ + 1) % CONTROL_TOUCH_BASE;
    fingers_[finger] = id;
    return id;
}

void SdlPlatform::PressControl(engine::World& world, engine::Input& input, int pointer,
                               const std::string& control) {
    if (heldControls_.count(pointer) != 0) return;
    const auto centre = engine::UiSystem::Of(world).ControlCentre(control);
    if (!centre) return;  // that control is not on screen now
    const int touch = CONTROL_TOUCH_BASE + pointer;
    input.BeginTouch(touch, *centre);
    heldControls_[pointer] = touch;
}

void SdlPlatform::ReleaseControl(engine::Input& input, int pointer) {
    auto it = heldControls_.find(pointer);
    if (it == heldControls_.end()) return;
    input.EndTouch(it->second);
    heldControls_.erase(it);
}

void SdlPlatform::PollInput(engine::World& world, engine::Input& input) {
    // A wheel notch is a tap: the finger it put on a control last frame comes off now.
    for (int pointer : wheelTaps_)
        ReleaseControl(input, pointer);
    wheelTaps_.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                windowClosed_ = true;
                break;
            case SDL_WINDOWEVENT:
                WindowEvent(event.window);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (event.key.repeat != 0) break;
                const bool down = event.type == SDL_KEYDOWN;
                const SDL_Keycode key = event.key.keysym.sym;
                if (key == SDLK_F11) {
                    if (down) {
                        actualFullScreen_ = !actualFullScreen_;
                        playerFullScreen_ = actualFullScreen_;
                        record_.fullScreen = actualFullScreen_;
                        ApplyFullScreen();
                    }
                    break;
                }
                const bool back = key == SDLK_ESCAPE || key == SDLK_AC_BACK;
                // The back key may close what lies over the game before the game sees it.
                if (back && down && OverlayTakesBack()) break;
                const std::string name = back ? "Escape" : SDL_GetKeyName(key);
                const std::vector<InputBindings::Binding>& keys = config_.bindings.keys;
                for (size_t k = 0; k < keys.size(); ++k) {
                    if (back || keys[k].input != name) continue;
                    const int pointer = FIRST_KEY_POINTER + static_cast<int>(k);
                    if (down) {
                        PressControl(world, input, pointer, keys[k].control);
                    } else {
                        ReleaseControl(input, pointer);
                    }
                    break;
                }
                if (name.empty()) break;
                if (down) {
                    input.PressKey(name);
                } else {
                    input.ReleaseKey(name);
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (event.wheel.y == 0) break;
                const bool flipped = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
                const bool up = (event.wheel.y > 0) != flipped;
                const std::vector<InputBindings::Binding>& wheel = config_.bindings.wheel;
                for (size_t k = 0; k < wheel.size(); ++k) {
                    if (wheel[k].input != (up ? "up" : "down")) continue;
                    const int pointer = FIRST_WHEEL_POINTER + static_cast<int>(k);
                    PressControl(world, input, pointer, wheel[k].control);
                    wheelTaps_.push_back(pointer);
                    break;
                }
                break;
            }
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                input.SetMousePosition(MouseToScreen(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touches arrive as touches; their copies as mouse clicks would press twice.
                if (event.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                const glm::vec2 at = MouseToScreen(event.button.x, event.button.y);
                if (down && OverlayTakesTap(at.x / static_cast<float>(screen_.x),
                                            1.0f - at.y / static_cast<float>(screen_.y))) {
                    break;
                }
                const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                                   : event.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                              : -1;
                if (button < 0) break;
                input.SetMousePosition(at);
                input.SetMouseButton(button, down);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Where the mouse is made to send touches too, those copies would press twice.
                if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                const glm::vec2 at{event.tfinger.x * static_cast<float>(screen_.x),
                                   (1.0f - event.tfinger.y) * static_cast<float>(screen_.y)};
                if (event.type == SDL_FINGERDOWN) {
                    if (OverlayTakesTap(event.tfinger.x, event.tfinger.y)) break;
                    input.BeginTouch(FingerFor(event.tfinger.fingerId), at);
                } else if (fingers_.count(event.tfinger.fingerId) != 0) {
                    const int id = fingers_[event.tfinger.fingerId];
                    if (event.type == SDL_FINGERMOTION) {
                        input.MoveTouch(id, at);
                    } else {
                        input.EndTouch(id);
                        fingers_.erase(event.tfinger.fingerId);
                    }
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (pad_ == nullptr) pad_ = SDL_GameControllerOpen(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad_ != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                                           pad_)) == event.cdevice.which) {
                    SDL_GameControllerClose(pad_);
                    pad_ = nullptr;
                    input.SetAxis("Horizontal", 0.0f);
                    input.SetAxis("Vertical", 0.0f);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
                const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
                const char* buttonName = SDL_GameControllerGetStringForButton(button);
                const std::string pressed = buttonName != nullptr ? buttonName : "";
                const std::string* control = nullptr;
                for (const InputBindings::Binding& binding : config_.bindings.padButtons) {
                    if (binding.input == pressed) {
                        control = &binding.control;
                        break;
                    }
                }
                const int pointer = FIRST_PAD_POINTER + static_cast<int>(button);
                if (control != nullptr) {
                    if (down) {
                        PressControl(world, input, pointer, *control);
                    } else {
                        ReleaseControl(input, pointer);
                    }
                    break;
                }
                const std::vector<std::string>& backs = config_.bindings.padBack;
                if (std::find(backs.begin(), backs.end(), pressed) != backs.end()) {
                    if (down && OverlayTakesBack()) {
                        // Taken by what lies over the game.
                    } else if (down) {
                        input.PressKey("Escape");
                    } else {
                        input.ReleaseKey("Escape");
                    }
                }
                break;
            }
            default:
                break;
        }
    }
    if (pad_ != nullptr) {
        auto axis = [this](SDL_GameControllerAxis which) {
            const float v = static_cast<float>(SDL_GameControllerGetAxis(pad_, which)) / 32767.0f;
            return std::abs(v) < STICK_DEAD_ZONE ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, v));
        };
        const float x = axis(SDL_CONTROLLER_AXIS_LEFTX);
        const float y = -axis(SDL_CONTROLLER_AXIS_LEFTY);  // the pad's down is positive
        // Written while the stick is off centre and once when it comes back, so that the
        // on-screen joystick keeps the axes otherwise.
        const bool off = x != 0.0f || y != 0.0f;
        if (off || stickOffCentre_) {
            input.SetAxis("Horizontal", x);
            input.SetAxis("Vertical", y);
        }
        stickOffCentre_ = off;
    }
}

}  // namespace platform
