#pragma once
// What the engine and the game ask of a device. The headless platform records every call; the
// desktop platform (SDL) carries them out. Game code reaches it through World::GetPlatform().

#include <optional>
#include <string>

namespace engine {

class AudioClip;
struct DrawList;
class Log;

/// The kinds of device the game tells apart (save paths differ between them).
enum class PlatformKind { Android, IPhone, Desktop };

/// "android", "iphone" or "desktop".
const char* PlatformKindName(PlatformKind kind);

class Platform {
  public:
    virtual ~Platform() = default;

    virtual PlatformKind Kind() const = 0;
    /// The application's data path as the engine reports it (read-only game data).
    virtual std::string DataPath() const = 0;
    /// The application's persistent data path (writable, per user).
    virtual std::string PersistentDataPath() const = 0;
    /// The company name of the build (a build setting).
    virtual std::string CompanyName() const = 0;
    /// A secure device setting such as "android_id"; empty optional when the device has none.
    virtual std::optional<std::string> SecureSetting(const std::string& name) = 0;

    /// Screen sleep time-out in seconds; -1 keeps the screen on.
    virtual void SetSleepTimeout(int seconds) = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual bool IsFullScreen() const = 0;
    /// Asks the application to end at the end of the current frame.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
    /// Hands the URL to the device's opener as one argument (never through a shell).
    /// False, with the reason in `error`, when it cannot be opened.
    virtual bool OpenUrl(const std::string& url, std::string& error) = 0;
    /// One short vibration.
    virtual void Vibrate() = 0;
    /// Captures the next rendered frame at `superSize` times the screen size into `path`.
    virtual void RequestScreenshot(const std::string& path, int superSize) = 0;

    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    /// Starts `clip` on the voice of audio source `sourceId` (restarting it), looping or not.
    virtual void PlaySound(int sourceId, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void StopSound(int sourceId) = 0;
    /// Scales every sound the device plays, 0 (silent) to 1; a device without sound ignores it.
    virtual void SetMasterVolume(float volume) { (void)volume; }

    /// Called once a frame after the frame steps with what the frame shows; a windowed platform
    /// draws it here and writes what fails to `log`.
    virtual void Render(const DrawList& frame, Log& log) {
        (void)frame;
        (void)log;
    }
    /// Whether Render draws what it is handed; the world builds no frame for a device that does
    /// not, unless something else reads the frame (World::KeepDrawList).
    virtual bool DrawsFrames() const { return false; }
};

}  // namespace engine
