#pragma once
// Keeps exactly one camera on: the selection camera everywhere but the firing view, and in the
// firing view (while "HudPanel" of "Canvas" is shown) one of the viewing cameras. The gun picks
// and the heads-up display choose which viewing camera; when none or several of them are on, the
// current gun's camera is taken. Create it after the components whose frame steps switch
// panels, so that it sees their changes in the same frame.

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace game {

class CameraSwitch : public engine::Component {
  public:
    /// The camera of the selection view and the menus.
    engine::Ref<engine::SceneObject> selectCamera;
    /// The firing view's cameras (the dispatcher's three distances).
    std::vector<engine::Ref<engine::SceneObject>> viewCameras;

    void Update() override;

  private:
    void ShowFiringView();
    void ShowSelectionView();
};

}  // namespace game
