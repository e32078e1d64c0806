#pragma once
// The platform without a window: deterministic, plays nothing, and records every request the game
// makes of a device so that tests and the state dump can read them.

#include "engine/Platform.h"
#include "platform/UserFolders.h"

#include <string>
#include <vector>

namespace platform {

struct PlatformRecord {
    int sleepTimeout = 0;  ///< the device's own default until the game sets it
    bool fullScreen = false;
    bool quit = false;
    int vibrations = 0;
    std::vector<std::string> openedUrls;
    struct Screenshot {
        std::string path;
        int superSize = 1;
    };
    std::vector<Screenshot> screenshots;
    int soundsStarted = 0;
    float masterVolume = 1.0f;
};

struct HeadlessConfig {
    engine::PlatformKind kind = engine::PlatformKind::Desktop;
    std::string dataPath;            ///< defaults from the user's data folder
    std::string persistentDataPath;  ///< defaults from the user's data folder
    std::string companyName = "Gunsmith Games";
    /// Where the device identifier is kept; defaults to the user's data folder.
    std::string identityFolder;
    int screenWidth = 1280;
    int screenHeight = 720;
};

class HeadlessPlatform : public engine::Platform {
  public:
    explicit HeadlessPlatform(HeadlessConfig config = {});

    engine::PlatformKind Kind() const override { return config_.kind; }
    std::string DataPath() const override { return config_.dataPath; }
    std::string PersistentDataPath() const override { return config_.persistentDataPath; }
    std::string CompanyName() const override { return config_.companyName; }
    std::optional<std::string> SecureSetting(const std::string& name) override;

    void SetSleepTimeout(int seconds) override { record_.sleepTimeout = seconds; }
    void SetFullScreen(bool fullScreen) override { record_.fullScreen = fullScreen; }
    bool IsFullScreen() const override { return record_.fullScreen; }
    void Quit() override { record_.quit = true; }
    bool QuitRequested() const override { return record_.quit; }
    bool OpenUrl(const std::string& url, std::string& error) override;
    void Vibrate() override { ++record_.vibrations; }
    void RequestScreenshot(const std::string& path, int superSize) override {
        record_.screenshots.push_back({path, superSize});
    }
    int ScreenWidth() const override { return config_.screenWidth; }
    int ScreenHeight() const override { return config_.screenHeight; }
    /// The screen changes size, as a resized window or a turned phone does.
    void Resize(int width, int height) {
        config_.screenWidth = width;
        config_.screenHeight = height;
    }
    void PlaySound(int sourceId, const engine::AudioClip& clip, bool loop, float volume) override;
    void StopSound(int sourceId) override { (void)sourceId; }
    void SetMasterVolume(float volume) override { record_.masterVolume = volume; }

    const PlatformRecord& Record() const { return record_; }
    PlatformRecord& MutableRecord() { return record_; }
    /// Why the data folder could not keep the identifier (the run then has one of its own); empty
    /// when it could.
    const std::string& IdentityError() const { return identityError_; }

  private:
    HeadlessConfig config_;
    PlatformRecord record_;
    std::optional<std::string> androidId_;
    std::string identityError_;
};

/// Writes an error line to the running world's log, when there is one (both platforms' problems
/// with the identifier file).
void ReportToLog(const std::string& line);

}  // namespace platform
