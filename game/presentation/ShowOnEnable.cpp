/*
 * Activates the target notice whenever this object is enabled, after putting its layout back where
 * it stood the first time.
 */
#include "game/presentation/ShowOnEnable.h"

#include "engine/ui/RectLayout.h"
#include "game/state/Report.h"

namespace game {

void ShowOnEnable::OnEnable() {
    engine::SceneObject* notice = target.Get();
    if (notice == nullptr) {
        ReportError("ShowOnEnable on \"" + Object().Name() + "\" has no target");
        return;
    }
    if (auto* layout = notice->GetComponent<engine::RectLayout>()) {
        // Taken only once, so a place the notice has moved to since never becomes its home.
        if (!home) home = layout->position;
        layout->position = *home;
    }
    notice->SetActive(true);
}

}  // namespace game
