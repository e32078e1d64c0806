#include "game/presentation/FiringRange.h"

#include "engine/SceneObject.h"
#include "game/state/GameStatus.h"
#include "game/state/ScreenList.h"
#include "game/weapons/GunHandler.h"

namespace game {

void FiringRange::Update() {
    engine::SceneObject* hud = GameStatus::GetCanvasPanel(ScreenList::HUD);
    const bool shown = hud != nullptr && hud->ActiveInHierarchy();
    if (engine::SceneObject* booth = setting.Get()) booth->SetActive(shown);
    // The shadows are switched only when the view or the gun changes: the frames between touch
    // the current one's turn alone, not seventeen objects a frame.
    const int current = shown ? GunHandler::index : NO_SHADOW;
    if (current != shownShadow_) {
        for (size_t i = 0; i < shadows.size(); ++i) {
            if (engine::SceneObject* shadow = shadows[i].Get())
                shadow->SetActive(static_cast<int>(i) == current);
        }
        shownShadow_ = current;
    }
    const engine::SceneObject* turn = holder.Get();
    if (current < 0 || static_cast<size_t>(current) >= shadows.size() || turn == nullptr) return;
    if (engine::SceneObject* shadow = shadows[static_cast<size_t>(current)].Get())
        shadow->GetTransform().SetRotation(turn->GetTransform().Rotation());
}

}  // namespace game
