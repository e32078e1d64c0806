#pragma once
// On the main menu: asks the ad manager for the banner and an interstitial before the first frame.

#include "engine/Component.h"

namespace game {

class MainMenu final : public engine::Component {
  public:
    void Start() override;
};

}  // namespace game
