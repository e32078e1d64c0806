#pragma once
// Switches the text on its object on and off, once every `delay` seconds of game time.

#include "engine/Component.h"

namespace game {

class Blink : public engine::ClonableComponent<Blink> {
  public:
    /// Seconds between two switches.
    float delay = 1.0f;

    void Update() override;

  private:
    void Toggle();
    float timer = 0.0f;
};

}  // namespace game
