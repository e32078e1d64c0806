#pragma once
// The player's choices that the windowed game keeps from one run to the next (vibration, casing
// noise, full screen, and whatever a room adds with AddPlayerChoice), in a settings file of the
// player's config folder. A first start, and a start with --fresh, begin from the game's own
// defaults. Headless and offscreen runs keep nothing, so that they repeat exactly.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/SettingsStore.h"

namespace engine {
class Log;
}

namespace app {

/// The file, inside the config folder, that keeps the choices.
inline constexpr const char* CHOICES_FILE = "choices.txt";
/// The engine's settings store of the windowed game, beside the choices.
inline constexpr const char* SETTINGS_FILE = "settings.txt";

struct PlayerChoice {
    std::string key;
    /// The value in force; nothing when there is none to keep (never chosen).
    std::function<std::optional<engine::SettingsStore::Value>()> read;
    /// Puts a kept value back; false when the value is of the wrong kind (it is then left alone).
    std::function<bool(const engine::SettingsStore::Value&)> restore;
};

/// Adds a choice to keep. The game's own (GameStatus's "Vibration" and "ShellNoise") are there
/// from the start; a key added twice replaces the first.
void AddPlayerChoice(PlayerChoice choice);
/// A choice kept as 0 or 1.
PlayerChoice FlagChoice(std::string key, bool& flag);
/// A choice kept as a number, restored only when it lies in [min, max].
PlayerChoice NumberChoice(std::string key, float& number, float min, float max);

class KeptChoices {
  public:
    /// Keeps the choices in `path`; nothing is read until Restore.
    KeptChoices(std::string path, engine::Log& log);

    /// Puts back every kept choice, or with `fresh` none (the defaults hold; they are kept as
    /// soon as the player changes one).
    void Restore(bool fresh);
    /// Writes the file when a choice differs from what was last kept; cheap enough to call after
    /// every frame. False when the file could not be written (one error line in the log).
    bool SaveIfChanged();

  private:
    std::map<std::string, engine::SettingsStore::Value, std::less<>> Current() const;

    engine::SettingsStore store_;
    engine::Log& log_;
    std::map<std::string, engine::SettingsStore::Value, std::less<>> kept_;
};

}  // namespace app
