#include "app/ControlKeys.h"

namespace app {

platform::InputBindings DesktopControlKeys() {
    platform::InputBindings bindings;
    bindings.keys = {{"Space", "FireButton"}, {"R", "ReloadButton"}};
    bindings.padButtons = {{"a", "FireButton"},
                           {"x", "ReloadButton"},
                           {"rightshoulder", "NextGunButton"},
                           {"leftshoulder", "PreviousGunButton"}};
    bindings.padBack = {"b", "back"};
    return bindings;
}

}  // namespace app
