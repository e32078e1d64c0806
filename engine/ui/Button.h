#pragma once
// A pressable control. The UI routing calls its hooks: pointer-down when a pointer goes down over
// it, pointer-up when that pointer lifts (wherever it is), and the press when it lifts over the
// button itself. A button that is not interactable still takes the touch but calls nothing.
// Hooks are bound by the scene (content) through Bind, the one way to bind them; they run on the
// main thread at the start of the frame, before the frame steps.

#include "engine/Component.h"
#include "engine/Ref.h"

#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The three moments a control reports.
enum class ButtonEvent { Press, PointerDown, PointerUp };

class Button final : public ClonableComponent<Button> {
  public:
    using Hook = std::function<void()>;

    bool interactable = true;
    std::vector<Hook> onClick;
    std::vector<Hook> onPointerDown;
    std::vector<Hook> onPointerUp;

    /// Binds `event` to `call(target)`. The target is held by a safe reference: once it is gone
    /// the hook writes one error line naming the control and does nothing.
    template <class T, class F>
    requires std::invocable<const F&, T&>
    void Bind(ButtonEvent event, T& target, F call) {
        Ref<T> ref = target.template RefAs<T>();
        Hooks(event).push_back([ref, call = std::move(call), event, control = Object().Name()] {
            if (T* t = ref.Get()) {
                call(*t);
            } else {
                ReportGoneTarget(event, control);
            }
        });
    }
    /// Binds `event` to a no-argument operation of `target`, by name.
    void Bind(ButtonEvent event, Component& target, std::string operation);

    /// What the routing calls (tests may call them too).
    void Press();
    void PointerDown();
    void PointerUp();

  private:
    std::vector<Hook>& Hooks(ButtonEvent event);
    static void ReportGoneTarget(ButtonEvent event, const std::string& control);
};

}  // namespace engine
