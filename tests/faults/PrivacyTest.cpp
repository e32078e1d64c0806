// What the game keeps on disk about the player is readable by the player only: the settings file
// and the device identifier, whatever the umask and whatever an earlier crash left behind.

#include <sys/stat.h>

#include "engine/SettingsStore.h"
#include "platform/DeviceIdentity.h"
#include "tests/faults/FaultFixture.h"

namespace faulttest {
namespace {

class PrivacyTest : public FaultTest {
  protected:
    PrivacyTest() { oldMask = ::umask(0); }  // the most permissive a player can have
    ~PrivacyTest() override { ::umask(oldMask); }
    mode_t oldMask = 0;
};

TEST_F(PrivacyTest, TheSettingsFileIsPrivateWhateverWasThereBefore) {
    const fs::path file = dir / "settings.txt";
    const fs::path temp = dir / "settings.txt.tmp";
    const fs::path outside = dir / "outside.txt";
    struct Before {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Before> cases = {
        {"nothing", [] {}},
        {"an old settings file open to all",
         [&] {
             WriteFile(file, "gunsim-settings 1\n");
             fs::permissions(file, fs::perms::all);
         }},
        {"a temporary left open to all by a crash",
         [&] {
             WriteFile(temp, "half a file");
             fs::permissions(temp, fs::perms::all);
         }},
        {"a temporary that links elsewhere",
         [&] {
             WriteFile(outside, "someone else's");
             fs::create_symlink(outside, temp);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        c.make();
        engine::SettingsStore store(file.string(), &log);
        store.Load();
        store.SetString("Name", "private");
        ASSERT_TRUE(store.Save());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(Mode(file), 0600u);
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        if (fs::exists(outside)) {
            EXPECT_EQ(ReadFile(outside), "someone else's");
        }
        engine::SettingsStore again(file.string(), &log);
        again.Load();
        EXPECT_EQ(again.GetString("Name"), "private");
    }
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(PrivacyTest, TheIdentityFileAndItsFoldersArePrivate) {
    // Folders the game makes, and a folder that was already there and open to all.
    const fs::path made = dir / "made" / "gunsim";
    const fs::path shared = dir / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all);
    for (const fs::path& folder : {made, shared}) {
        SCOPED_TRACE(folder.string());
        std::string error;
        const auto identity = platform::LoadOrCreateDeviceIdentity(folder.string(), error);
        ASSERT_TRUE(identity) << error;
        EXPECT_EQ(Mode(folder / platform::DEVICE_ID_FILE), 0600u);
        // Only the identifier is left; no temporary lies about with a copy of it.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{platform::DEVICE_ID_FILE});
    }
    EXPECT_EQ(Mode(dir / "made"), 0700u);
    EXPECT_EQ(Mode(made), 0700u);
}

TEST_F(PrivacyTest, AnotherUserCannotReadEither) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    const fs::path file = dir / "settings.txt";
    engine::SettingsStore store(file.string(), &log);
    store.SetInt("ReturnCode", 1);
    ASSERT_TRUE(store.Save());
    std::string error;
    ASSERT_TRUE(platform::LoadOrCreateDeviceIdentity((dir / "id").string(), error)) << error;
    // The test folder itself belongs to the other user; only the files' own modes protect them.
    fs::permissions(dir / "id", fs::perms::all);
    EXPECT_CHILD_OK(As::Unprivileged, [&](ChildReport& report) {
        for (const fs::path& secret : {file, dir / "id" / platform::DEVICE_ID_FILE}) {
            std::ifstream in(secret);
            report.Check(!in, secret.string() + " opened by another user");
        }
    });
}

}  // namespace
}  // namespace faulttest
