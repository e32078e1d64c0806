#include "game/presentation/Blink.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/state/Report.h"

namespace game {

void Blink::Update() {
    timer += static_cast<float>(GetWorld().DeltaTime());
    // Restarting at 0 rather than keeping the excess makes each interval a little longer than
    // `delay`; the blink is a hint to the eye, not a clock.
    if (timer > delay) {
        Toggle();
        timer = 0.0f;
        GetLog().Info("Called");
    }
}

void Blink::Toggle() {
    auto* text = Require<engine::Text>(Object(), "text");
    if (text == nullptr) return;
    if (text->Enabled()) {
        GetLog().Info("False");
        text->SetEnabled(false);
    } else {
        text->SetEnabled(true);
        GetLog().Info("True");
    }
}

}  // namespace game
