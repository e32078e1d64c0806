#pragma once
// The state dump: what a test or a demo needs to know about a running game, as JSON. Keys keep
// their order so that dumps of two runs compare line for line; later work adds keys at the end.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class JsonWriter;
class World;
}  // namespace engine
namespace platform {
struct PlatformRecord;
}

namespace app {

/// The active direct children of "Canvas" and "BackCanvas", as "Canvas/NAME", in hierarchy order.
std::vector<std::string> ActivePanels(const engine::World& world);
/// True when a child of that name of either canvas is active.
bool PanelActive(const engine::World& world, const std::string& name);

/// Writes the value of one top-level key of the dump.
using StateSection = std::function<void(engine::JsonWriter&, const engine::World&)>;
/// Adds a key written after the built-in ones, in the order sections were added. Each room of the
/// game adds its own keys (weapons, ads, ...) here rather than growing StateJson.
void AddStateSection(std::string key, StateSection section);

std::string StateJson(const engine::World& world, const platform::PlatformRecord& record);

/// Writes the dump to `path`, or to standard output for "-"; false with a reason.
bool WriteState(const std::string& path, const std::string& json, std::string& error);

}  // namespace app
