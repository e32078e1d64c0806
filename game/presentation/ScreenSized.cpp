/*
 * Multiplies the object's scale, once at creation, by the height of the main camera's view at the
 * object's depth over viewHeight.
 */
#include "game/presentation/ScreenSized.h"

#include "engine/render/Camera.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace game {

void ScreenSized::OnCreate() {
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (camera == nullptr || viewHeight <= 0.0f) return;
    const engine::Transform& eye = camera->GetTransform();
    // Depth along the view axis, not straight-line distance; an object level with or behind the
    // eye keeps its scale.
    const float distance = glm::dot(GetTransform().Position() - eye.Position(), eye.Forward());
    if (distance <= 0.0f) return;
    // A 90 degree lens at depth 2 sees a height of 4, so a viewHeight of 1 makes the object four
    // times as large.
    const float height = 2.0f * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    GetTransform().SetLocalScale(GetTransform().LocalScale() * (height / viewHeight));
}

}  // namespace game
