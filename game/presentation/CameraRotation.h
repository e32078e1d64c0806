#pragma once
// Turns the main camera with the joystick: 50 degrees per second about its local x axis at full
// "Vertical" deflection and about its local y axis at full "Horizontal" deflection.

#include "engine/Component.h"

namespace game {

class CameraRotation : public engine::Component {
  public:
    static constexpr float DEGREES_PER_SECOND = 50.0f;

    void Update() override;
};

}  // namespace game
