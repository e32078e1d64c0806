#include "game/state/Report.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <string>

namespace game {

void ReportError(std::string_view text) {
    engine::World::Current().GetLog().Error(std::string(text));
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

}  // namespace game
