#pragma once
// The master volume and the mute: one level for every sound of the game, kept in the engine's
// settings store ("MasterVolume", "Mute") so that the next run starts where the player left them.

#include <string>

namespace game {

class MasterVolume {
  public:
    /// One press of a volume key or control.
    static constexpr float STEP = 0.1f;
    static constexpr const char* LEVEL_KEY = "MasterVolume";
    static constexpr const char* MUTE_KEY = "Mute";

    /// The level, 0 to 1 (1 until the player changes it).
    static float Level();
    static bool Muted();
    /// Moves the level by `delta`, kept within 0 to 1; a change of level unmutes.
    static void Change(float delta);
    static void ToggleMute();
    /// What the settings row shows: the level in percent, or "Muted".
    static std::string Label();
    /// Reads the kept level and mute from the running world's settings store and hands the
    /// result to the device; each scene's sound keys do it as they start.
    static void Restore();

  private:
    static void ApplyAndKeep();
};

}  // namespace game
