/*
 * Builds the JSON snapshot of a running game that both the end-of-run dump and a replay's state
 * command write out. StateJson reads the world, the game's static status and the device record,
 * then lets registered sections append their own values. Sections live in one process-wide list,
 * so AddStateSection has to run before the snapshot that should contain them. The panel queries
 * walk the direct children of two named canvases and share one test for what counts as active.
 */
#include "app/StateReport.h"

#include "engine/Json.h"
#include "engine/OutputFile.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameStatus.h"
#include "platform/headless/HeadlessPlatform.h"

namespace app {
namespace {

constexpr const char* CANVASES[] = {"Canvas", "BackCanvas"};

// The list is built on the first call and outlives any single run, so sections added by an earlier
// run in the same process are still here.
std::vector<std::pair<std::string, StateSection>>& Sections() {
    static std::vector<std::pair<std::string, StateSection>> sections;
    return sections;
}

}  // namespace

void AddStateSection(std::string key, StateSection section) {
    // A known key has its writer replaced in place. GameRun::Start registers its sections on each
    // run, and appending again would put the same key twice into one JSON object.
    for (auto& [existing, writer] : Sections()) {
        if (existing == key) {
            writer = std::move(section);
            return;
        }
    }
    Sections().emplace_back(std::move(key), std::move(section));
}

std::vector<std::string> ActivePanels(const engine::World& world) {
    std::vector<std::string> panels;
    for (const char* canvasName : CANVASES) {
        const engine::SceneObject* canvas = world.Find(canvasName);
        if (canvas == nullptr) continue;
        for (const engine::SceneObject* child : canvas->Children()) {
            // An object waiting to be destroyed can still be among the children, so being active
            // is not enough.
            if (child->ActiveInHierarchy() && !child->IsDestroyPending()) {
                panels.push_back(std::string(canvasName) + "/" + child->Name());
            }
        }
    }
    return panels;
}

// Takes the bare child name, without the canvas prefix that ActivePanels adds: "Canvas/Shop" there
// is "Shop" here. An inactive match does not end the search, since a namesake may be active.
bool PanelActive(const engine::World& world, const std::string& name) {
    for (const char* canvasName : CANVASES) {
        const engine::SceneObject* canvas = world.Find(canvasName);
        if (canvas == nullptr) continue;
        for (const engine::SceneObject* child : canvas->Children()) {
            if (child->Name() == name && child->ActiveInHierarchy() && !child->IsDestroyPending()) {
                return true;
            }
        }
    }
    return false;
}

std::string StateJson(const engine::World& world, const platform::PlatformRecord& record) {
    engine::JsonWriter json;
    json.BeginObject();
    json.Key("frame").Int(world.FrameCount());
    json.Key("time").Number(world.RealTime());
    json.Key("timeScale").Number(world.TimeScale());
    json.Key("scene").String(world.ActiveSceneName());
    json.Key("currentScreen").String(game::GameStatus::CurrentScreen);
    const game::ScreenManager* manager = game::ScreenManager::Instance.Get();
    if (manager != nullptr) {
        json.Key("screenManagerScreen").String(manager->CurrentScreen());
    } else {
        json.Key("screenManagerScreen").Null();
    }
    json.Key("activePanels").BeginArray();
    for (const std::string& panel : ActivePanels(world))
        json.String(panel);
    json.EndArray();
    json.Key("gamePlayVisits").Int(game::GameStatus::GamePlayVisits);
    json.Key("vibration").Bool(game::GameStatus::Vibration);
    json.Key("shellNoise").Bool(game::GameStatus::ShellNoise);
    json.Key("platform").BeginObject();
    json.Key("vibrations").Int(record.vibrations);
    json.Key("openedUrls").BeginArray();
    for (const std::string& url : record.openedUrls)
        json.String(url);
    json.EndArray();
    json.Key("quit").Bool(record.quit);
    json.Key("fullScreen").Bool(record.fullScreen);
    json.Key("sleepTimeout").Int(record.sleepTimeout);
    json.Key("screenshots").BeginArray();
    for (const auto& shot : record.screenshots) {
        json.BeginObject();
        json.Key("path").String(shot.path);
        json.Key("superSize").Int(shot.superSize);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    // Sections follow the fixed keys in order of first registration. Each must write exactly one
    // value, because its key is already out.
    for (const auto& [key, section] : Sections()) {
        json.Key(key);
        section(json, world);
    }
    json.EndObject();
    return json.Text() + "\n";
}

bool WriteState(const std::string& path, const std::string& json, std::string& error) {
    return engine::WriteWholeFile(path, json, error);
}

}  // namespace app
