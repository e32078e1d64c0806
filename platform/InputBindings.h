#pragma once
// The table a desktop platform reads to turn keys and pad buttons into presses of on-screen
// controls. The game's own table is app/ControlKeys; a platform only carries it out.

#include <string>
#include <vector>

namespace platform {

/// What keys and pad buttons do beyond reaching the input as themselves. A bound key or button
/// holds a finger on the on-screen control of that name while it is down (nothing when the control
/// is not on screen).
struct InputBindings {
    struct Binding {
        std::string
            input;  ///< a key as the input names it ("Space"), a pad button as SDL does ("a")
        std::string control;  ///< the control's object name
    };
    std::vector<Binding> keys;
    std::vector<Binding> padButtons;
    /// The mouse wheel ("up", "down"): each notch is one tap on the control.
    std::vector<Binding> wheel;
    /// Pad buttons that act as the back key ("Escape"; they close a test ad on show first).
    std::vector<std::string> padBack;
};

}  // namespace platform
