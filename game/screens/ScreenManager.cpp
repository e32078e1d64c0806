/*
 * Shows one child of a canvas at a time by hiding them all and then activating the requested one,
 * and runs the start-up sequence on top of that. OnCreate claims the single instance, Start puts
 * up the splash and schedules LifeTime, and LifeTime hands over to a panel or a scene. The static
 * panel calls work without an instance; only recording the current screen needs one.
 */
#include "game/screens/ScreenManager.h"

#include "engine/Platform.h"
#include "engine/World.h"
#include "game/state/Report.h"

namespace game {

bool ScreenManager::HideAllChildren(std::string_view parentName) {
    engine::SceneObject* parent = RequireObject(parentName);
    if (parent == nullptr) return false;
    // Held by value, so the loop keeps its own list even if hiding a child alters the parent's.
    const auto children = parent->Children();
    for (engine::SceneObject* child : children)
        child->SetActive(false);
    return true;
}

engine::SceneObject* ScreenManager::GetChild(std::string_view parentName,
                                             std::string_view childName) {
    engine::SceneObject* parent = RequireObject(parentName);
    if (parent == nullptr) return nullptr;
    engine::SceneObject* child = parent->FindChild(childName);
    if (child == nullptr) {
        ReportError("Invalid name for parent or for : " + std::string(childName) + ".");
    }
    return child;
}

engine::SceneObject* ScreenManager::SetActive(std::string_view parent, std::string_view child) {
    // Hiding comes before the lookup: an unknown child leaves everything hidden and currentScreen
    // unchanged.
    if (!HideAllChildren(parent)) return nullptr;
    engine::SceneObject* panel = GetChild(parent, child);
    if (panel == nullptr) return nullptr;
    panel->SetActive(true);
    if (ScreenManager* instance = Instance.Get()) instance->currentScreen = std::string(child);
    return panel;
}

engine::SceneObject* ScreenManager::SetActive(std::string_view panel) {
    return SetActive("Canvas", panel);
}

void ScreenManager::DeclareOperations() {
    // This name must match the one Start passes to Invoke.
    RegisterOperation("LifeTime", [this] { LifeTime(); });
}

void ScreenManager::OnCreate() {
    engine::World& world = GetWorld();
    if (ScreenManager* existing = Instance.Get(); existing != nullptr && existing != this) {
        world.Destroy(&Object());
        // Instance still refers to the first copy, so the panel name is recorded there.
        SetActive(canvas, trigger);
        return;
    }
    world.DontDestroyOnLoad(&Object());
    Instance = RefAs<ScreenManager>();
    world.GetPlatform().SetSleepTimeout(-1);
    world.GetPlatform().SetFullScreen(true);
}

void ScreenManager::Start() {
    if (!isSplash || SplashShown) return;
    if (SetActive(canvas, splash) == nullptr) return;
    Invoke("LifeTime", static_cast<double>(lifeTime));
}

void ScreenManager::LifeTime() {
    if (triggerIsScene) {
        if (!trigger.empty()) GetWorld().LoadScene(trigger);
        SplashShown = true;
        return;
    }
    if (!trigger.empty()) SetActive(canvas, trigger);
    SplashShown = true;
}

}  // namespace game
