#include "game/presentation/Showcase.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/Subsystem.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/presentation/Rotator.h"
#include "game/state/GameStatus.h"
#include "game/state/Report.h"
#include "game/state/ScreenList.h"
#include "game/weapons/GunHandler.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace game {

namespace {

bool IsMenu(const std::string& screen) {
    return screen == ScreenList::MAIN_MENU || screen == ScreenList::SELECT_WEAPON ||
           screen == ScreenList::SETTING || screen == ScreenList::EXIT;
}

void CollectPoints(engine::SceneObject& object, const glm::mat4& toHolder, float& radius,
                   float& low, float& high) {
    // Hidden parts (spare cartridges, effects waiting to be shown) are not what turns on show.
    if (!object.ActiveSelf()) return;
    if (const auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
        if (const auto mesh = renderer->Resolve()) {
            const glm::mat4 m = toHolder * object.GetTransform().LocalToWorld();
            for (const engine::Vertex& v : mesh->vertices) {
                const glm::vec3 p = glm::vec3(m * glm::vec4(v.position, 1.0f));
                radius = std::max(radius, std::sqrt(p.x * p.x + p.z * p.z));
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
        }
    }
    for (engine::SceneObject* child : object.Children())
        CollectPoints(*child, toHolder, radius, low, high);
}

}  // namespace

Showcase::Sweep Showcase::SweepOf(engine::SceneObject& gun, engine::SceneObject& holder) {
    if (auto it = sweeps.find(&gun); it != sweeps.end()) return it->second;
    Sweep sweep;
    float low = 1e9f;
    float high = -1e9f;
    // The holder's own turn is left out: the sweep is what any turn of it shows.
    const glm::mat4 toHolder = glm::inverse(holder.GetTransform().LocalToWorld());
    CollectPoints(gun, toHolder, sweep.radius, low, high);
    if (low <= high) {
        sweep.low = low;
        sweep.high = high;
    }
    sweeps[&gun] = sweep;
    return sweep;
}

void Showcase::Frame(engine::SceneObject& camera, engine::SceneObject& holder, const Sweep& sweep,
                     glm::vec2 areaMin, glm::vec2 areaSize) {
    auto* lens = camera.GetComponent<engine::Camera>();
    if (lens == nullptr) {
        ReportMissingComponent(camera.Name(), "camera");
        return;
    }
    const glm::vec2 screen = lens->ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f || areaSize.x <= 0.0f || areaSize.y <= 0.0f) return;
    const float tanY = std::tan(glm::radians(lens->fieldOfView) * 0.5f);
    const float tanX = tanY * screen.x / screen.y;
    // The area's half size and centre in the screen's -1..1 units.
    const glm::vec2 half = areaSize / screen * FILL;
    const glm::vec2 centre = (areaMin + areaSize * 0.5f) / screen * 2.0f - 1.0f;
    const float halfHeight = (sweep.high - sweep.low) * 0.5f;
    // Far enough that the nearest side of the sweep, the largest on screen, fits both ways.
    const float radius = std::max(sweep.radius, 0.01f);
    const float distance =
        radius + std::max(radius / (half.x * tanX), halfHeight / (half.y * tanY));

    engine::Transform& eye = camera.GetTransform();
    const glm::vec3 forward = eye.Forward();
    const glm::vec3 up = eye.Up();
    const glm::vec3 right = glm::normalize(glm::cross(forward, up));
    const glm::vec3 target =
        glm::vec3(holder.GetTransform().LocalToWorld() *
                  glm::vec4(0.0f, (sweep.low + sweep.high) * 0.5f, 0.0f, 1.0f));
    // Standing off to the side of the point moves it on screen the other way.
    eye.SetPosition(target - forward * distance - right * (centre.x * distance * tanX) -
                    up * (centre.y * distance * tanY));
}

namespace {
// The framing runs after the frame's routines, where the presses act: a panel a press has just
// shown is drawn with its gun already in place, never with the last panel's framing.
class ShowcaseFrames final : public engine::Subsystem {
  public:
    void LateFrame(engine::World& world) override {
        Showcase* showcase = world.FindObjectOfType<Showcase>();
        if (showcase != nullptr && showcase->Enabled()) showcase->Refresh();
    }
};
}  // namespace

void Showcase::OnCreate() {
    engine::World& world = GetWorld();
    if (world.GetSubsystem<ShowcaseFrames>() == nullptr)
        world.AddSubsystem(std::make_unique<ShowcaseFrames>());
}

void Showcase::Refresh() {
    // The panel on show, not the one last recorded: the first main menu comes up without being
    // recorded as the current screen.
    engine::SceneObject* backCanvas = GetWorld().Find("BackCanvas");
    if (backCanvas == nullptr) return;
    // In the firing view first: no menu is then shown, and every frame of play asks.
    engine::SceneObject* hud = GameStatus::GetCanvasPanel(ScreenList::HUD);
    engine::SceneObject* panel = nullptr;
    if (hud == nullptr || !hud->ActiveSelf()) {
        for (engine::SceneObject* child : backCanvas->Children()) {
            if (child->ActiveSelf() && IsMenu(child->Name())) {
                panel = child;
                break;
            }
        }
    }
    if (panel == nullptr) {
        lastPanel.clear();
        return;
    }
    engine::SceneObject* holder = gunHolder.Get();
    engine::SceneObject* camera = selectCamera.Get();
    if (holder == nullptr || camera == nullptr) {
        ReportError("Showcase on \"" + Object().Name() + "\" has no gun holder or camera");
        return;
    }
    engine::SceneObject* area = panel->FindChild(AREA);
    if (area == nullptr) {
        holder->SetActive(false);
        return;
    }
    holder->SetActive(true);
    if (panel->Name() != lastPanel) {
        // The main menu rests: its gun stands still, seen from the side, so that a menu nobody
        // touches draws the same picture frame after frame. The selection's turntable turns, and
        // turns again when the player comes back to it, with the gun last played on it.
        auto* turntable = holder->GetComponent<Rotator>();
        const bool still = panel->Name() == ScreenList::MAIN_MENU;
        if (turntable != nullptr) {
            turntable->SetEnabled(!still);
            if (still) {
                holder->GetTransform().SetLocalRotation(
                    turntable->RestRotation() *
                    glm::angleAxis(glm::radians(HERO_YAW), glm::vec3(0.0f, 1.0f, 0.0f)));
            }
        }
        lastPanel = panel->Name();
    }
    GunHandler* rack = GunHandler::Find();
    if (rack == nullptr) return;
    engine::SceneObject* gun = rack->CurrentGun();
    if (gun == nullptr) return;
    const engine::UiRect rect =
        engine::ResolveRect(*area, engine::UiSystem::Of(GetWorld()).ScreenSize());
    Frame(*camera, *holder, SweepOf(*gun, *holder), rect.min, rect.size);
}

}  // namespace game
