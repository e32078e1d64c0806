#pragma once
// A pressable control. The UI routing calls its hooks: pointer-down when a pointer goes down over
// it, pointer-up when that pointer lifts (wherever it is), and the press when it lifts over the
// button itself. A button that is not interactable still takes the touch but calls nothing.
// Hooks are bound by the scene (content); they run on the main thread at the start of the frame,
// before the frame steps.

#include "engine/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Button : public ClonableComponent<Button> {
  public:
    using Hook = std::function<void()>;

    bool interactable = true;
    std::vector<Hook> onClick;
    std::vector<Hook> onPointerDown;
    std::vector<Hook> onPointerUp;

    /// Binds the press to a no-argument operation of `target` (by name), held by a safe reference:
    /// a press after the target is gone writes one error line and does nothing.
    void BindClick(Component& target, std::string operation);

    /// What the routing calls (tests may call them too).
    void Press();
    void PointerDown();
    void PointerUp();
};

}  // namespace engine
