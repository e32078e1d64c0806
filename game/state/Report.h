#pragma once
// The error lines of failed lookups, and the lookups that write them. A step that finds nothing
// writes one of these and ends; the game goes on with the next frame. The Require functions are
// the one way to look up what a step cannot do without: each gives null after its error line, and
// the caller only returns.

#include <string_view>

#include "engine/SceneObject.h"

namespace game {

/// "No active scene object named "NAME"".
void ReportMissingObject(std::string_view name);
/// ""PARENT" has no child named "CHILD"".
void ReportMissingChild(std::string_view parent, std::string_view child);
/// ""OBJECT" has no WHAT".
void ReportMissingComponent(std::string_view object, std::string_view what);
/// Any other failure of a step, as one error line.
void ReportError(std::string_view text);

/// The active object named `name` (first in hierarchy order); null after "No active scene object
/// named "NAME"".
engine::SceneObject* RequireObject(std::string_view name);
/// The active object tagged `tag`; null after "No active scene object tagged "TAG"".
engine::SceneObject* RequireTagged(std::string_view tag);
/// The object's component of type T; null after ""OBJECT" has no WHAT".
template <class T>
T* Require(engine::SceneObject& object, std::string_view what) {
    auto* component = object.GetComponent<T>();
    if (component == nullptr) ReportMissingComponent(object.Name(), what);
    return component;
}

}  // namespace game
