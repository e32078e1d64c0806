/*
 * Builds the table that pairs key, wheel and pad names with the names of on-screen controls. Both
 * sides are plain strings, so the compiler will not notice when a control is renamed and its entry
 * here is not.
 */
#include "app/ControlKeys.h"

namespace app {

platform::InputBindings DesktopControlKeys() {
    platform::InputBindings bindings;
    // Every control of the heads-up display has a key (docs/controls.md lists them).
    bindings.keys = {
        {"Space", "FireButton"},    {"R", "ReloadButton"},         {"E", "SingleSemiButton"},
        {"A", "RotateLeftButton"},  {"D", "RotateRightButton"},    {"]", "NextGunButton"},
        {"[", "PreviousGunButton"}, {"PageDown", "NextGunButton"}, {"PageUp", "PreviousGunButton"}};
    // Several inputs may name one control: NextGunButton also has two keys and a pad shoulder.
    bindings.wheel = {{"down", "NextGunButton"}, {"up", "PreviousGunButton"}};
    bindings.padButtons = {{"a", "FireButton"},
                           {"x", "ReloadButton"},
                           {"rightshoulder", "NextGunButton"},
                           {"leftshoulder", "PreviousGunButton"}};
    bindings.padBack = {"b", "back"};
    return bindings;
}

}  // namespace app
