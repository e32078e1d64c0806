#pragma once
// A turntable: turns its object about its own vertical axis, `yaw` degrees per second of game
// time. Switched off it stops where it stands.

#include "engine/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

class Rotator final : public engine::ClonableComponent<Rotator> {
  public:
    /// Degrees per second; negative turns the other way.
    float yaw = 40.0f;

    /// The holder's pose as the scene set it (the guns facing the player), taken at creation.
    glm::quat RestRotation() const { return restRotation; }

    void OnCreate() override;
    void Update() override;

  private:
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
