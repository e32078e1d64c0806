#pragma once
// Picking a gun in the 3D view. A finger resting on a gun of the selection screen picks it; a
// click (or tap) on anything with a collider, on any screen, picks it, switches from the selection
// camera to the firing-view camera and shows "HudPanel". The gun picked last then flies in a
// straight line to the firing position, 112 units a second at most.
//
// A press that lands on a control belongs to the control: pointers that went down over a widget
// that takes touches never pick, for as long as they stay down.

#include "engine/render/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec2.hpp>

#include <optional>
#include <set>

namespace engine {
class Input;
}  // namespace engine

namespace game {

class GamePlay : public engine::Component {
  public:
    static constexpr float TOUCH_PICK_LENGTH = 1000.0f;
    /// The click pick is unlimited in principle; this is far past anything a scene holds.
    static constexpr float CLICK_PICK_LENGTH = 1.0e6f;
    static constexpr float FLY_SPEED = 112.0f;

    /// The firing view's camera; a click pick activates its object.
    engine::Ref<engine::Camera> MainCamera;
    /// The selection view's camera; a click pick deactivates its object (the name is spelled so).
    engine::Ref<engine::Camera> SelectCamara;
    /// The object picked last; flown to the firing position while set.
    engine::Ref<engine::SceneObject> selectedWeapon;

    /// Where the touch pick's ray starts for a finger at `screenPoint`: the point of the camera's
    /// near plane from which the forward axis runs through the first thing under the finger (the
    /// near-plane point under the finger when nothing is there).
    static glm::vec3 TouchRayStart(engine::Camera& camera, glm::vec2 screenPoint);
    /// Where the primary button went down this frame: the mouse's, else a tap of the first finger.
    static std::optional<glm::vec2> PrimaryPress(const engine::Input& input);

    void Update() override;

  private:
    void TrackTakenFingers(const engine::Input& input);
    void TouchPick(const engine::Input& input);
    void ClickPick(const engine::Input& input);
    void FlyIn();
    engine::Camera* PickCamera();
    bool PointerOverControl(glm::vec2 point);
    /// The rack slot of a picked gun; the rack's current slot for anything else.
    static int PickedGunIndex(const engine::SceneObject& picked);

    /// Fingers that went down on a control; they stay the control's until lifted.
    std::set<int> takenFingers;
};

}  // namespace game
