#include "game/screens/SoundKeys.h"

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/state/MasterVolume.h"
#include "game/state/ScreenList.h"

namespace game {

void SoundKeys::Start() {
    MasterVolume::Restore();
    ShowLevel();
}

void SoundKeys::Update() {
    const engine::Input& input = GetWorld().GetInput();
    auto down = [&input](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (input.GetKeyDown(name)) return true;
        }
        return false;
    };
    bool changed = false;
    if (down({"-", "Keypad -"})) {
        MasterVolume::Change(-MasterVolume::STEP);
        changed = true;
    }
    if (down({"=", "+", "Keypad +"})) {
        MasterVolume::Change(MasterVolume::STEP);
        changed = true;
    }
    if (down({"M"})) {
        MasterVolume::ToggleMute();
        changed = true;
    }
    if (changed) ShowLevel();
}

void SoundKeys::ShowLevel() {
    // The row is only on the settings panel, which is hidden most of the time and absent from the
    // start-up scene: quiet lookups that find inactive children, not errors.
    engine::SceneObject* canvas = engine::World::Current().Find("BackCanvas");
    engine::SceneObject* panel =
        canvas != nullptr ? canvas->FindChild(ScreenList::SETTING) : nullptr;
    engine::SceneObject* value = panel != nullptr ? panel->FindChild("VolumeValue") : nullptr;
    if (value == nullptr) return;
    if (auto* text = value->GetComponent<engine::Text>()) text->text = MasterVolume::Label();
}

}  // namespace game
