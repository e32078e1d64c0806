#pragma once
// The minigun's barrel cluster: turns about its own z axis while the component is switched on.

#include "engine/Component.h"

namespace game {

class MinigunBarrel final : public engine::Component {
  public:
    /// Degrees per second.
    float RevolutionSpeed = 100.0f;

    void Update() override;
};

}  // namespace game
