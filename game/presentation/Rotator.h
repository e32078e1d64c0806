#pragma once
// A turntable: turns its object about its own vertical axis, `yaw` degrees per second of game
// time. Switched off it stops where it stands.

#include "engine/Component.h"

namespace game {

class Rotator : public engine::ClonableComponent<Rotator> {
  public:
    /// Degrees per second; negative turns the other way.
    float yaw = 40.0f;

    void Update() override;
};

}  // namespace game
