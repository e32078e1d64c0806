#pragma once
// The device's back key (Escape on a desktop): each press walks one panel back, as the on-screen
// "BackButton" does, with the click sound that a key press has no control to give.

#include "engine/Component.h"

namespace game {

class Back : public engine::Component {
  public:
    /// Goes back one panel in the frame the back key went down.
    void Update() override;
};

}  // namespace game
