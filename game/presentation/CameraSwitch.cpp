#include "game/presentation/CameraSwitch.h"

#include "game/state/GameStatus.h"
#include "game/state/Report.h"
#include "game/state/ScreenList.h"
#include "game/weapons/Variable.h"

namespace game {

void CameraSwitch::Update() {
    engine::SceneObject* hud = GameStatus::GetCanvasPanel(ScreenList::HUD);
    if (hud != nullptr && hud->ActiveInHierarchy()) {
        ShowFiringView();
    } else {
        ShowSelectionView();
    }
}

void CameraSwitch::ShowFiringView() {
    if (engine::SceneObject* select = selectCamera.Get()) select->SetActive(false);
    int on = 0;
    for (const auto& ref : viewCameras) {
        if (engine::SceneObject* camera = ref.Get(); camera != nullptr && camera->ActiveSelf())
            ++on;
    }
    // Entries that do not pass through the display's first frame (the fire-mode entry, a click
    // pick while another camera is on) leave none or two; the gun decides then.
    if (on != 1) Variable::GetCurrentGunName();
}

void CameraSwitch::ShowSelectionView() {
    for (const auto& ref : viewCameras) {
        if (engine::SceneObject* camera = ref.Get()) camera->SetActive(false);
    }
    engine::SceneObject* select = selectCamera.Get();
    if (select == nullptr) {
        ReportError("CameraSwitch on \"" + Object().Name() + "\" has no selection camera");
        return;
    }
    select->SetActive(true);
}

}  // namespace game
