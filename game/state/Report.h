#pragma once
// The error lines of failed lookups. A step that finds nothing writes one of these and ends; the
// game goes on with the next frame.

#include <string_view>

namespace game {

/// "No active scene object named "NAME"".
void ReportMissingObject(std::string_view name);
/// ""PARENT" has no child named "CHILD"".
void ReportMissingChild(std::string_view parent, std::string_view child);
/// ""OBJECT" has no WHAT".
void ReportMissingComponent(std::string_view object, std::string_view what);
/// Any other failure of a step, as one error line.
void ReportError(std::string_view text);

}  // namespace game
