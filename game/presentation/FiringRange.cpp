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
    const engine::SceneObject* turn = holder.Get();
    for (size_t i = 0; i < shadows.size(); ++i) {
        engine::SceneObject* shadow = shadows[i].Get();
        if (shadow == nullptr) continue;
        const bool current = shown && static_cast<int>(i) == GunHandler::index;
        shadow->SetActive(current);
        if (current && turn != nullptr) {
            shadow->GetTransform().SetRotation(turn->GetTransform().Rotation());
        }
    }
}

}  // namespace game
