#pragma once
// Keeps a mark on the screen the same size whatever lens and distance show it: a bullet hole on
// the pane of a close camera with a wide lens and on that of a far one with a narrow lens looks
// alike. At its creation it scales its object by how much of the main camera's view it spans.

#include "engine/Component.h"

namespace game {

class ScreenSized final : public engine::ClonableComponent<ScreenSized> {
  public:
    /// The view's height, in world units at the object's distance, at which it keeps the size it
    /// was made with.
    float viewHeight = 1.0f;

    void OnCreate() override;
};

}  // namespace game
