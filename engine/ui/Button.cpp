#include "engine/ui/Button.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void Button::BindClick(Component& target, std::string operation) {
    Ref<Component> ref = target.GetRef();
    onClick.push_back([ref, operation = std::move(operation)] {
        if (Component* c = ref.Get()) {
            c->CallOperation(operation);
        } else if (World::HasCurrent()) {
            World::Current().GetLog().Error("The press of a control is bound to \"" + operation +
                                            "\" of a component that is gone");
        }
    });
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
