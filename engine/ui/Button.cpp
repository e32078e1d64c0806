/*
 * Stores callbacks per button event and runs them in the order they were bound. Both forms of Bind
 * end in the same lists, and a hook whose target has gone reports an error instead of calling it.
 */
#include "engine/ui/Button.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void Button::Bind(ButtonEvent event, Component& target, std::string operation) {
    // The operation is looked up by name on each call, not at binding.
    Bind(event, target,
         [operation = std::move(operation)](Component& c) { c.CallOperation(operation); });
}

std::vector<Button::Hook>& Button::Hooks(ButtonEvent event) {
    switch (event) {
        case ButtonEvent::PointerDown:
            return onPointerDown;
        case ButtonEvent::PointerUp:
            return onPointerUp;
        case ButtonEvent::Press:
            break;
    }
    return onClick;
}

void Button::ReportGoneTarget(ButtonEvent event, const std::string& control) {
    // Static, so a hook needs no pointer to its button; without a current world there is no log to
    // write to.
    if (!World::HasCurrent()) return;
    const char* what = event == ButtonEvent::Press         ? "press"
                       : event == ButtonEvent::PointerDown ? "pointer-down"
                                                           : "pointer-up";
    World::Current().GetLog().Error(std::string("The ") + what + " of \"" + control +
                                    "\" is bound to a component that is gone");
}

// Hooks may add or remove hooks of this button (or destroy it at the end of the frame); run a copy.
void Button::Press() {
    const auto hooks = onClick;
    for (const auto& hook : hooks)
        hook();
}

void Button::PointerDown() {
    const auto hooks = onPointerDown;
    for (const auto& hook : hooks)
        hook();
}

void Button::PointerUp() {
    const auto hooks = onPointerUp;
    for (const auto& hook : hooks)
        hook();
}

}  // namespace engine
