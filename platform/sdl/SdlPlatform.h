#pragma once
// The desktop platform: an SDL2 window with an OpenGL 3.3 core context, sound mixed on SDL's
// audio device, SDL2_ttf text, mouse, touch, keyboard and gamepad input, rumble. With `offscreen`
// it runs on SDL's offscreen video driver (EGL, no display) with silent audio, for pictures in CI.
// It keeps the same record as the headless platform so that the state dump reads alike in every
// mode.

#include "engine/Platform.h"
#include "engine/render/DrawList.h"
#include "platform/InputBindings.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/LogoIcon.h"
#include "platform/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Input;
class World;
}  // namespace engine

namespace platform {

struct TtfLibrary;

struct SdlConfig {
    bool offscreen = false;
    /// Keeps a window even when the game asks for full screen (work on a desktop).
    bool windowed = false;
    int width = 1280;
    int height = 720;
    std::string companyName = "Gunsmith Games";
    /// The window's title: the program's own name, as the desktop's launcher and task list show it.
    std::string title = "gunsim";
    /// A font file; empty: the one the build names (GUNSIM_FONT), else fontconfig's choice.
    std::string fontPath;
    /// The window's icon; no text: the desktop's default.
    IconLook icon;
    InputBindings bindings;
    /// What lies over the game may take the device's presses before the game sees them (the
    /// test ads' full-screen interstitial): a pointer going down at (x, y), 0 to 1 from the top
    /// left, and the back key or pad button. Each is true when it took the press. The platform only
    /// reports; the layer that owns what is drawn over the game decides. Unset: the game has every
    /// press.
    std::function<bool(float x, float y)> overlayTakesTap;
    std::function<bool()> overlayTakesBack;
    /// Called once the window is made, the graphics driver loaded with it: the moment for the
    /// host to start work of its own on other threads. Before it, such work slowed the driver's
    /// loading, which holds this thread for most of the start.
    std::function<void()> windowMade;
};

class SdlPlatform : public engine::Platform {
  public:
    /// Opens the window, the context and the renderer; null with a reason when any fails.
    /// `noDisplay` tells the failure of a window that would have had no display to show on: SDL
    /// fell back on its own to a driver without one (a driver the user named is used as it is).
    static std::unique_ptr<SdlPlatform> Create(const SdlConfig& config, std::string& error,
                                               bool& noDisplay);
    static std::unique_ptr<SdlPlatform> Create(const SdlConfig& config, std::string& error) {
        bool noDisplay = false;
        return Create(config, error, noDisplay);
    }
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    engine::PlatformKind Kind() const override { return engine::PlatformKind::Desktop; }
    std::string DataPath() const override { return dataPath_; }
    std::string PersistentDataPath() const override { return persistentDataPath_; }
    std::string CompanyName() const override { return config_.companyName; }
    std::optional<std::string> SecureSetting(const std::string& name) override;

    void SetSleepTimeout(int seconds) override;
    /// The game's request; a full-screen choice the player made (F11, or one kept from an earlier
    /// run) wins over it.
    void SetFullScreen(bool fullScreen) override;
    /// The player's own choice, as F11 makes it.
    void SetPlayerFullScreen(bool fullScreen);
    /// The player's choice; nothing while the player has made none.
    std::optional<bool> PlayerFullScreen() const { return playerFullScreen_; }
    bool IsFullScreen() const override { return record_.fullScreen; }
    void Quit() override { record_.quit = true; }
    bool QuitRequested() const override { return record_.quit || windowClosed_; }
    bool OpenUrl(const std::string& url, std::string& error) override;
    void Vibrate() override;
    void RequestScreenshot(const std::string& path, int superSize) override;
    int ScreenWidth() const override { return screen_.x; }
    int ScreenHeight() const override { return screen_.y; }
    void PlaySound(int sourceId, const engine::AudioClip& clip, bool loop, float volume) override;
    void StopSound(int sourceId) override { audio_->Stop(sourceId); }
    /// Every voice ends now (the game is about to end).
    void StopAllSound() { audio_->StopAll(); }
    void SetMasterVolume(float volume) override;
    void Render(const engine::DrawList& frame, engine::Log& log) override;
    bool DrawsFrames() const override { return true; }

    /// Reads this frame's window, keyboard, mouse, touch and gamepad events into `input`.
    void PollInput(engine::World& world, engine::Input& input);
    /// Writes this frame's picture, at the window's size, to `path` when it is drawn.
    void CaptureFrame(std::string path) { capturePath_ = std::move(path); }
    /// Writes the next frame's triangles, as the renderer hands them over, as text to `path`
    /// (GlRenderer::RecordNextFrame); a failure is reported as a capture's is.
    void RecordFrameGeometry(std::string path) { geometryPath_ = std::move(path); }
    /// The first captured picture that could not be written (which and why), then empty again.
    std::string TakeCaptureFailure() { return std::exchange(captureFailure_, {}); }
    /// Whether the window's close box (or the system) asked the game to end.
    bool WindowClosed() const { return windowClosed_; }
    /// Real milliseconds the last Render took, presentation included.
    double LastRenderMilliseconds() const { return lastRenderMs_; }
    int LastDrawCalls() const { return renderer_->LastDrawCalls(); }
    int64_t LastTriangles() const { return renderer_->LastTriangles(); }
    int64_t LastBlendedTriangles() const { return renderer_->LastBlendedTriangles(); }
    int LastBlendedDrawCalls() const { return renderer_->LastBlendedDrawCalls(); }
    int PicturesDrawn() const { return renderer_->PicturesDrawn(); }
    const std::string& GlRendererName() const { return glRenderer_; }
    /// The renderer itself, for tests that choose how it draws.
    GlRenderer& Renderer() { return *renderer_; }
    /// The display's refresh rate in frames a second; 0 when it does not say.
    int RefreshRate() const;
    /// Whether presenting a frame waits for the display (it may still not, as on a virtual one).
    bool VsyncAsked() const { return vsync_; }
    /// True while the window is minimised, hidden or not focused: the game should not run.
    bool Paused() const { return minimised_ || unfocused_; }
    /// Sleeps on the window's events while Paused(), without taking the player's input from the
    /// queue; true when it waited at all.
    bool WaitWhilePaused();
    /// The window loses the focus now and gets it back `seconds` later, through the window events
    /// a desktop would send (a replay's `away`).
    void LeaveFor(double seconds);
    /// Times the game paused because the window went away.
    int AwayPeriods() const { return awayPeriods_; }
    /// The most voices heard at once while the window was away (the sound is held: none).
    int VoicesHeardWhileAway() const { return voicesWhileAway_; }
    /// Voices sounding now.
    int VoicesSounding() const;

    const PlatformRecord& Record() const { return record_; }

#ifdef __EMSCRIPTEN__
    /// Gives the page's canvas `width` x `height` device pixels (its CSS size times the pixel
    /// ratio) and draws at that size from the next frame on.
    void FitToCanvas(int width, int height);
#endif

  private:
    explicit SdlPlatform(const SdlConfig& config);
    bool Open(std::string& error);
    void ApplyFullScreen();
    void WindowEvent(const SDL_WindowEvent& event);
    void PressControl(engine::World& world, engine::Input& input, int pointer,
                      const std::string& control);
    void ReleaseControl(engine::Input& input, int pointer);
    int FingerFor(SDL_FingerID finger);
    glm::vec2 MouseToScreen(int x, int y) const;
    bool OverlayTakesTap(float x, float y) const {
        return config_.overlayTakesTap && config_.overlayTakesTap(x, y);
    }
    bool OverlayTakesBack() const {
        return config_.overlayTakesBack && config_.overlayTakesBack();
    }

    SdlConfig config_;
    PlatformRecord record_;
    std::string dataPath_, persistentDataPath_;
    std::optional<std::string> androidId_;
    bool androidIdLoaded_ = false;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    bool sdlStarted_ = false;
    const TtfLibrary* ttfStarted_ = nullptr;  // the font engine, once started
    // Owned by pointer so they go before the context and SDL itself.
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    std::string glRenderer_;
    glm::ivec2 screen_{1280, 720};
    bool windowClosed_ = false;
    bool actualFullScreen_ = false;
    std::optional<bool> playerFullScreen_;
    bool stickOffCentre_ = false;
    bool vsync_ = false;
    bool minimised_ = false;
    bool unfocused_ = false;
    bool noDisplay_ = false;
    bool exposed_ = false;
    int awayPeriods_ = 0;
    int voicesWhileAway_ = 0;
    // When a scripted absence ends (LeaveFor), in SDL ticks; 0: none.
    uint64_t returnAt_ = 0;
    std::optional<engine::DrawList> lastPresented_;

    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 0;
    std::vector<int> wheelTaps_;       // wheel notches' pointers, lifted at the next poll
    std::map<int, int> heldControls_;  // gamepad/keyboard button -> touch id pressing a control

    std::string capturePath_;
    std::string geometryPath_;
    std::string captureFailure_;
    struct Shot {
        std::string path;
        int superSize;
    };
    std::vector<Shot> screenshots_;
    int shakeFrames_ = 0;
    double lastRenderMs_ = 0.0;
};

}  // namespace platform
