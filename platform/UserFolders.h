#pragma once
// The folders the game keeps its files in for this user, after the XDG base-directory rules: data
// (the device identifier, the engine's settings store), config (the player's kept choices) and
// state (the last run's log). A relative XDG_*_HOME is ignored, as those rules say. Without HOME
// the user's home folder comes from the user database, else the working folder stands in; either
// way the folder comes with a note for the player, so that nothing is written somewhere unsaid.

#include <functional>
#include <string>

namespace platform {

enum class UserFolderKind { Data, Config, State };

struct UserFolder {
    std::string path;
    /// Empty when the folder is where the player expects it; else one line saying where it is.
    std::string note;
};

/// Reads one environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

/// Data: $GUNSIM_DATA_DIR, else $XDG_DATA_HOME/gunsim, else ~/.local/share/gunsim. Config:
/// $XDG_CONFIG_HOME/gunsim, else ~/.config/gunsim. State: $XDG_STATE_HOME/gunsim, else
/// ~/.local/state/gunsim. `environment` defaults to the process's.
UserFolder ResolveUserFolder(UserFolderKind kind, const EnvironmentLookup& environment = {});

/// The paths alone, from the process's environment.
std::string UserDataFolder();
std::string UserConfigFolder();
std::string UserStateFolder();

}  // namespace platform
