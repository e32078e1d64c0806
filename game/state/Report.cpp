#include "game/state/Report.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace game {

namespace {
// A failure that persists (an object missing while a per-frame step keeps looking for it) is
// one error when it begins; its repeats on the following frames go to the debug level, as every
// per-frame line does. The same failure after a frame without it is an error again.
struct Repeat {
    int64_t lastFrame = 0;
    bool repeating = false;
};
const engine::World* repeatWorld = nullptr;
int64_t latestFrame = 0;
std::unordered_map<std::string, Repeat> repeats;
// A scene built in the background may report too.
std::mutex repeatsMutex;

bool IsRepeat(const engine::World& world, const std::string& text) {
    const std::lock_guard lock(repeatsMutex);
    const int64_t frame = world.FrameCount();
    // A new world (or one that started its frames over) has had no failures yet.
    if (repeatWorld != &world || frame < latestFrame) {
        repeats.clear();
        repeatWorld = &world;
    }
    latestFrame = frame;
    if (repeats.size() > 256) {
        std::erase_if(repeats,
                      [frame](const auto& entry) { return entry.second.lastFrame < frame - 1; });
    }
    auto [it, added] = repeats.try_emplace(text);
    Repeat& seen = it->second;
    const bool repeat =
        !added && (seen.lastFrame == frame - 1 || (seen.lastFrame == frame && seen.repeating));
    seen = {frame, repeat};
    return repeat;
}
}  // namespace

void ReportError(std::string_view text) {
    engine::World& world = engine::World::Current();
    std::string line(text);
    if (IsRepeat(world, line)) {
        world.GetLog().Debug(line);
    } else {
        world.GetLog().Error(line);
    }
}

void ReportMissingObject(std::string_view name) {
    ReportError("No active scene object named \"" + std::string(name) + "\"");
}

void ReportMissingChild(std::string_view parent, std::string_view child) {
    ReportError("\"" + std::string(parent) + "\" has no child named \"" + std::string(child) +
                "\"");
}

void ReportMissingComponent(std::string_view object, std::string_view what) {
    ReportError("\"" + std::string(object) + "\" has no " + std::string(what));
}

engine::SceneObject* RequireObject(std::string_view name) {
    engine::SceneObject* object = engine::World::Current().Find(name);
    if (object == nullptr) ReportMissingObject(name);
    return object;
}

engine::SceneObject* RequireTagged(std::string_view tag) {
    engine::SceneObject* object = engine::World::Current().FindWithTag(tag);
    if (object == nullptr)
        ReportError("No active scene object tagged \"" + std::string(tag) + "\"");
    return object;
}

}  // namespace game
