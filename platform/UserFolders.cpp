/*
 * Picks one folder for each kind of user file by trying sources in a fixed order and stopping at
 * the first that is usable. ResolveUserFolder does the choosing and asks Home only when no
 * variable settled the matter, so a note can arise only on that last path. The three plain
 * functions resolve afresh at each call and drop the note.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {
namespace {

bool Absolute(const char* value) {
    return value != nullptr && value[0] == '/';
}

// The home folder: $HOME when it is an absolute path, else the user database's entry, else the
// working folder; with a note whenever $HOME could not be used.
UserFolder Home(const EnvironmentLookup& environment) {
    if (const char* home = environment("HOME"); Absolute(home)) return {home, {}};
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a return of 0 with `found` null, so both are tested. The
    // entry's strings lie in `buffer` and are copied into the result before it goes away.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && Absolute(found->pw_dir)) {
        return {found->pw_dir, std::string("HOME is not set; using the home folder ") +
                                   found->pw_dir + " from the user database"};
    }
    // The error_code form reports a failure without throwing, as when the working folder has been
    // removed.
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    return {here,
            "HOME is not set and the user has no home folder; using the working folder " + here};
}

}  // namespace

UserFolder ResolveUserFolder(UserFolderKind kind, const EnvironmentLookup& environment) {
    const EnvironmentLookup lookup =
        environment ? environment
                    : [](const char* name) -> const char* { return std::getenv(name); };
    const char* variable = "XDG_DATA_HOME";
    const char* under = "/.local/share";
    if (kind == UserFolderKind::Config) {
        variable = "XDG_CONFIG_HOME";
        under = "/.config";
    } else if (kind == UserFolderKind::State) {
        variable = "XDG_STATE_HOME";
        under = "/.local/state";
    }
    // This override is taken as it stands: a relative path is accepted and no "/gunsim" is added,
    // unlike the XDG folders below.
    if (kind == UserFolderKind::Data) {
        if (const char* own = lookup("GUNSIM_DATA_DIR"); own != nullptr && *own != '\0') {
            return {own, {}};
        }
    }
    if (const char* xdg = lookup(variable); Absolute(xdg))
        return {std::string(xdg) + "/gunsim", {}};
    UserFolder home = Home(lookup);
    // With HOME=/home/u and no XDG variable, Config gives "/home/u/.config/gunsim".
    const std::string path = home.path + under + "/gunsim";
    if (!home.note.empty()) home.note += ": the game writes to " + path;
    return {path, home.note};
}

std::string UserDataFolder() {
    return ResolveUserFolder(UserFolderKind::Data).path;
}

std::string UserConfigFolder() {
    return ResolveUserFolder(UserFolderKind::Config).path;
}

std::string UserStateFolder() {
    return ResolveUserFolder(UserFolderKind::State).path;
}

}  // namespace platform
