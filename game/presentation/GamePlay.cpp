#include "game/presentation/GamePlay.h"

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/state/Constant.h"
#include "game/state/GameStatus.h"
#include "game/state/Report.h"
#include "game/state/ScreenList.h"
#include "game/weapons/GunHandler.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

glm::vec3 GamePlay::TouchRayStart(engine::Camera& camera, glm::vec2 screenPoint) {
    const engine::Ray through = camera.ScreenPointToRay(screenPoint);
    const glm::vec3 forward = camera.GetTransform().Forward();
    engine::RaycastHit probe;
    if (!engine::PhysicsWorld::Of(camera.GetWorld())
             .Raycast(through.origin, through.direction, TOUCH_PICK_LENGTH, probe,
                      &camera.Object())) {
        return through.origin;
    }
    // Back along the forward axis to the near plane: the forward ray from there meets the point
    // the finger covers, whatever its depth (a ray from the finger's own near-plane point would
    // drift off it with distance in a perspective view).
    return probe.point - forward * glm::dot(probe.point - through.origin, forward);
}

void GamePlay::Update() {
    const engine::Input& input = GetWorld().GetInput();
    TrackTakenFingers(input);
    TouchPick(input);
    ClickPick(input);
    FlyIn();
}

bool GamePlay::PointerOverControl(glm::vec2 point) {
    const engine::UiSystem& ui = engine::UiSystem::Of(GetWorld());
    return ui.PointerTakenThisFrame() && ui.WidgetAt(point) != nullptr;
}

void GamePlay::TrackTakenFingers(const engine::Input& input) {
    std::set<int> live;
    for (const engine::Touch& touch : input.Touches()) {
        const bool lifted =
            touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        if (!lifted) live.insert(touch.fingerId);
        if (touch.phase == engine::TouchPhase::Began && PointerOverControl(touch.position))
            takenFingers.insert(touch.fingerId);
    }
    std::erase_if(takenFingers, [&live](int finger) { return !live.contains(finger); });
}

std::optional<glm::vec2> GamePlay::PrimaryPress(const engine::Input& input) {
    if (input.GetMouseButtonDown(0)) return input.MousePosition();
    // On a touch screen the first finger's touch-down is a press of the primary button too; the
    // platforms drop the mouse copies they make of touches, so a tap still presses only once.
    if (input.TouchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began)
        return input.GetTouch(0).position;
    return std::nullopt;
}

engine::Camera* GamePlay::PickCamera() {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (camera == nullptr) ReportError("No main camera to pick through");
    return camera;
}

void GamePlay::TouchPick(const engine::Input& input) {
    if (GameStatus::CurrentScreen != ScreenList::SELECT_WEAPON || input.TouchCount() == 0) return;
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Stationary)
        return;
    if (takenFingers.contains(touch.fingerId)) return;
    engine::Camera* camera = PickCamera();
    if (camera == nullptr) return;
    const glm::vec3 start = TouchRayStart(*camera, touch.position);
    engine::RaycastHit hit;
    // The casting camera's own colliders (the pane the shots meet) are not in the view.
    if (!engine::PhysicsWorld::Of(GetWorld())
             .Raycast(start, camera->GetTransform().Forward(), TOUCH_PICK_LENGTH, hit,
                      &camera->Object())) {
        return;
    }
    // A collider's body is always on its own object, so the hit object is the picked one.
    selectedWeapon = hit.object->GetRef();
}

void GamePlay::ClickPick(const engine::Input& input) {
    const std::optional<glm::vec2> at = PrimaryPress(input);
    if (!at || PointerOverControl(*at)) return;
    engine::Camera* camera = PickCamera();
    if (camera == nullptr) return;
    const engine::Ray ray = camera->ScreenPointToRay(*at);
    engine::RaycastHit hit;
    if (!engine::PhysicsWorld::Of(GetWorld())
             .Raycast(ray.origin, ray.direction, CLICK_PICK_LENGTH, hit, &camera->Object())) {
        return;
    }
    selectedWeapon = hit.object->GetRef();
    engine::Camera* firing = MainCamera.Get();
    if (firing == nullptr) {
        ReportError("GamePlay on \"" + Object().Name() + "\" has no MainCamera");
        return;
    }
    firing->Object().SetActive(true);
    engine::Camera* selection = SelectCamara.Get();
    if (selection == nullptr) {
        ReportError("GamePlay on \"" + Object().Name() + "\" has no SelectCamara");
        return;
    }
    selection->Object().SetActive(false);
    if (GameStatus::CurrentScreen != ScreenList::HUD &&
        GameStatus::CurrentScreen != ScreenList::GAMEPLAY) {
        // From a menu the pick goes into the firing view as a selection control takes it there:
        // the display alone over the backdrop, no banner, the visit counted.
        DynamicButtonClick::PickIntoFiringView(PickedGunIndex(*hit.object));
        return;
    }
    engine::SceneObject* hud = GameStatus::SetCanvasScreen("Canvas", ScreenList::HUD);
    if (hud == nullptr) return;
    hud->SetActive(true);
    // Whatever was clicked, the display that is now up must speak of a gun that is in view and
    // armed; otherwise its fire button would fire a hidden gun and its icons tell another count.
    DynamicButtonClick::ShowCurrentGunWithDisplay();
}

int GamePlay::PickedGunIndex(const engine::SceneObject& picked) {
    GunHandler* rack = GunHandler::Find();
    if (rack == nullptr) return 0;
    for (size_t i = 0; i < rack->guns.size(); ++i) {
        if (rack->guns[i].Get() == &picked) return static_cast<int>(i);
    }
    // Anything else under the pointer (the floor) stands for the gun on the turntable.
    return rack->GetCurrentGunIndex();
}

void GamePlay::FlyIn() {
    engine::SceneObject* weapon = selectedWeapon.Get();
    if (weapon == nullptr || weapon->IsDestroyPending()) return;
    engine::Transform& transform = weapon->GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::vec3 target = Constant::WeaponPlayPosition;
    const glm::vec3 toTarget = target - position;
    const float distance = glm::length(toTarget);
    if (distance == 0.0f) return;
    const float step = FLY_SPEED * static_cast<float>(GetWorld().DeltaTime());
    if (step <= 0.0f) return;
    transform.SetPosition(step >= distance ? target : position + toTarget / distance * step);
}

}  // namespace game
