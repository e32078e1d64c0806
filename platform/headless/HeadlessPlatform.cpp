#include "platform/headless/HeadlessPlatform.h"

#include <cstdlib>

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/DeviceIdentity.h"
#include "platform/UrlOpener.h"

namespace platform {

void ReportToLog(const std::string& line) {
    if (engine::World::HasCurrent()) engine::World::Current().GetLog().Error(line);
}

HeadlessPlatform::HeadlessPlatform(HeadlessConfig config) : config_(std::move(config)) {
    // Desktop data paths follow the layout the save-path rule expects: the writable folder is the
    // parent of the data path.
    if (config_.dataPath.empty()) config_.dataPath = UserDataFolder() + "/data";
    if (config_.persistentDataPath.empty())
        config_.persistentDataPath = UserDataFolder() + "/files";
    if (config_.identityFolder.empty()) config_.identityFolder = UserDataFolder();
}

std::optional<std::string> HeadlessPlatform::SecureSetting(const std::string& name) {
    if (name != "android_id") return std::nullopt;
    if (auto fromEnvironment = AndroidIdFromEnvironment()) return fromEnvironment;
    // Kept for the run, as a phone's identifier does not change under a running game.
    if (!androidId_) {
        androidId_ = KeptOrRunOnlyIdentity(config_.identityFolder, identityError_, ReportToLog);
    }
    return androidId_;
}

bool HeadlessPlatform::OpenUrl(const std::string& url, std::string& error) {
    if (url.empty()) {
        error = "empty URL";
        return false;
    }
    // Recorded as the opener would receive it, whatever comes of it next.
    record_.openedUrls.push_back(url);
    if (config_.kind == engine::PlatformKind::Desktop && !DesktopCanOpen(url)) {
        const std::string scheme = UrlScheme(url);
        error = scheme.empty() ? "the URL has no scheme the desktop can open"
                               : "the desktop cannot open \"" + scheme + ":\" URLs";
        return false;
    }
    return true;
}

void HeadlessPlatform::PlaySound(int sourceId, const engine::AudioClip& clip, bool loop,
                                 float volume) {
    (void)sourceId;
    (void)clip;
    (void)loop;
    (void)volume;
    ++record_.soundsStarted;
}

}  // namespace platform
