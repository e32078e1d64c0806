#pragma once
// The heads-up display of the firing view, on the panel "HudPanel" of "Canvas": every frame it
// writes the round counter; on its first frame after a gun pick it switches to that gun's camera
// and, on every second pick, has the ad manager load an interstitial for the way back.

#include "engine/Component.h"

#include <string_view>

namespace engine {
class Text;
}

namespace game {

class HudPanel final : public engine::Component {
  public:
    /// Marks the display as just (re)entered: its next frame step picks the camera and the ad.
    void Reload() { reload = true; }
    /// True until the frame step after the last entry has run.
    bool Reloading() const { return reload; }

    void Update() override;

  private:
    bool reload = true;
};

/// The child `name` of "Canvas"/"HudPanel" (active or not), or null with one error line.
engine::SceneObject* HudControl(std::string_view name);
/// The text of the child "Text" of that control, or null with one error line.
engine::Text* HudLabel(std::string_view control);

}  // namespace game
