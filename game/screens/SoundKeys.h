#pragma once
// The master volume's keys: "-" and "=" (or "+", and the keypad's) step the level, "M" mutes and
// unmutes. It also hands the kept level to the device as its scene starts, and keeps the settings
// panel's "VolumeValue" in step when it is there.

#include "engine/Component.h"

namespace game {

class SoundKeys : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    /// Writes the level (or "Muted") on "VolumeValue" when the settings panel has one.
    static void ShowLevel();
};

}  // namespace game
