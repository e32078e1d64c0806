#include "game/presentation/Rotator.h"

#include "engine/World.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void Rotator::OnCreate() {
    restRotation = GetTransform().LocalRotation();
}

void Rotator::Update() {
    const float degrees = yaw * static_cast<float>(GetWorld().DeltaTime());
    if (degrees == 0.0f) return;
    engine::Transform& transform = GetTransform();
    // Turning about the local axis keeps the tilt about the other two as it is.
    transform.SetLocalRotation(transform.LocalRotation() *
                               glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace game
