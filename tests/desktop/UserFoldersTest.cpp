// Where the game writes for this user: the XDG rules (a relative value is ignored), GUNSIM_DATA_DIR
// for the data folder, and a note whenever HOME cannot be used.

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/UserFolders.h"
#include "tests/support/RunProcess.h"

namespace {

using platform::ResolveUserFolder;
using platform::UserFolderKind;

// Checks how ResolveUserFolder turns an environment into a folder path and a note. The first two
// tests leave the real environment alone: the lookup function they pass in answers from a map or
// with fixed values. The last test runs the game itself and reads its error output, and for that
// it changes the environment of the test process, which is how the settings reach the game.
struct FolderCase {
    const char* what;
    std::map<std::string, std::string> environment;
    UserFolderKind kind;
    std::string path;
};

TEST(UserFoldersTest, EachFolderFollowsTheXdgRules) {
    const std::map<std::string, std::string> home{{"HOME", "/home/p"}};
    auto with = [&](std::map<std::string, std::string> more) {
        // insert keeps a key that is already there, so a case that brought its own HOME would not
        // lose it to the common one.
        more.insert(home.begin(), home.end());
        return more;
    };
    // Each case holds the whole environment its lookup can see. An XDG value gets the game's name
    // appended, as /d gives /d/gunsim, while GUNSIM_DATA_DIR is taken as it stands, so /g stays
    // /g.
    const FolderCase cases[] = {
        {"data by default", home, UserFolderKind::Data, "/home/p/.local/share/gunsim"},
        {"config by default", home, UserFolderKind::Config, "/home/p/.config/gunsim"},
        {"state by default", home, UserFolderKind::State, "/home/p/.local/state/gunsim"},
        {"absolute XDG_DATA_HOME", with({{"XDG_DATA_HOME", "/d"}}), UserFolderKind::Data,
         "/d/gunsim"},
        {"absolute XDG_CONFIG_HOME", with({{"XDG_CONFIG_HOME", "/c"}}), UserFolderKind::Config,
         "/c/gunsim"},
        {"absolute XDG_STATE_HOME", with({{"XDG_STATE_HOME", "/s"}}), UserFolderKind::State,
         "/s/gunsim"},
        {"relative XDG_DATA_HOME is ignored", with({{"XDG_DATA_HOME", "relative"}}),
         UserFolderKind::Data, "/home/p/.local/share/gunsim"},
        {"relative XDG_CONFIG_HOME is ignored", with({{"XDG_CONFIG_HOME", "./c"}}),
         UserFolderKind::Config, "/home/p/.config/gunsim"},
        {"relative XDG_STATE_HOME is ignored", with({{"XDG_STATE_HOME", "s"}}),
         UserFolderKind::State, "/home/p/.local/state/gunsim"},
        {"empty XDG_DATA_HOME is ignored", with({{"XDG_DATA_HOME", ""}}), UserFolderKind::Data,
         "/home/p/.local/share/gunsim"},
        {"GUNSIM_DATA_DIR wins for data",
         with({{"GUNSIM_DATA_DIR", "/g"}, {"XDG_DATA_HOME", "/d"}}), UserFolderKind::Data, "/g"},
        {"GUNSIM_DATA_DIR is for data only", with({{"GUNSIM_DATA_DIR", "/g"}}),
         UserFolderKind::Config, "/home/p/.config/gunsim"},
    };
    for (const FolderCase& c : cases) {
        // Null means not set and an empty string means set to nothing, as with getenv, so the case
        // with an empty XDG_DATA_HOME differs from the default one. The pointer leads into the
        // case's own map, which outlives the call.
        const auto lookup = [&c](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        const platform::UserFolder folder = ResolveUserFolder(c.kind, lookup);
        EXPECT_EQ(folder.path, c.path) << c.what;
        EXPECT_EQ(folder.note, "") << c.what;
    }
}

TEST(UserFoldersTest, WithoutAUsableHomeTheFolderComesWithANoteSayingWhere) {
    // The entry belongs to the C library and a later call may overwrite it, so the home path is
    // copied into a string at once.
    passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const std::string home = entry->pw_dir;
    // HOME unset, empty and relative all count as unusable and give the same note. The cast gives
    // the three list elements one type, without which the loop would not compile.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        const auto lookup = [value](const char* name) -> const char* {
            return std::string(name) == "HOME" ? value : nullptr;
        };
        const platform::UserFolder folder = ResolveUserFolder(UserFolderKind::Config, lookup);
        EXPECT_EQ(folder.path, home + "/.config/gunsim");
        EXPECT_NE(folder.note.find("HOME is not set"), std::string::npos) << folder.note;
        // The note has to name the very folder that was chosen, so the user can find the files.
        EXPECT_NE(folder.note.find(folder.path), std::string::npos) << folder.note;
        // An XDG folder of its own needs no home, so nothing needs saying.
        const auto withXdg = [value](const char* name) -> const char* {
            if (std::string(name) == "XDG_CONFIG_HOME") return "/c";
            return std::string(name) == "HOME" ? value : nullptr;
        };
        EXPECT_EQ(ResolveUserFolder(UserFolderKind::Config, withXdg).note, "");
    }
}

TEST(UserFoldersTest, TheGameSaysWhereItWritesWhenHomeIsUnset) {
    // Becomes HOME for the second run below, which keeps that run's files out of the user's real
    // home.
    const std::string folder = testsupport::FreshFolder("no-home");
    ::unsetenv("HOME");
    ::unsetenv("GUNSIM_DATA_DIR");
    ::unsetenv("XDG_DATA_HOME");
    // No identity file is made in the real home folder: the identifier comes from here.
    ::setenv("GUNSIM_ANDROID_ID", "", 1);
    const testsupport::ProcessResult run =
        testsupport::RunProcess(testsupport::GameBinary(), {"--headless", "--frames", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("gunsim: HOME is not set"), std::string::npos) << run.err;
    // Only the tail of the path is checked, since the part before it depends on the account the
    // test runs under.
    EXPECT_NE(run.err.find("/.local/share/gunsim"), std::string::npos) << run.err;

    ::setenv("HOME", folder.c_str(), 1);
    // GUNSIM_DATA_DIR and XDG_DATA_HOME are still unset here, so a usable HOME alone has to
    // silence the note.
    const testsupport::ProcessResult quiet =
        testsupport::RunProcess(testsupport::GameBinary(), {"--headless", "--frames", "1"});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("HOME"), std::string::npos) << quiet.err;
}

}  // namespace
