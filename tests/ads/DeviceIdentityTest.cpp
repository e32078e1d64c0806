// The desktop's per-user, per-game device identifier and the environment's stand-in for it.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "platform/DeviceIdentity.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

// Checks how the desktop platform makes, stores and reuses its device identifier, working on real
// files in a temporary folder. Each test starts with the environment variable cleared and the
// folder absent, since either would change where the identifier comes from. Device builds a new
// platform on the same folder each time, so repeated calls act as repeated starts of the game, and
// File names the stored identifier whose contents and permissions the tests inspect or damage.
class DeviceIdentityTest : public ::testing::Test {
  protected:
    DeviceIdentityTest() {
        ::unsetenv("GUNSIM_ANDROID_ID");
        // The process id keeps test programs running side by side apart. The two inner levels do
        // not exist yet, so the first start has to create the whole path.
        folder = fs::temp_directory_path() / ("gunsim-identity-" + std::to_string(::getpid())) /
                 "nested" / "gunsim";
        // Two steps up from "gunsim" reach the folder named after the process id, so the "other"
        // and "blocked" siblings made by the tests are removed as well.
        fs::remove_all(folder.parent_path().parent_path());
    }
    ~DeviceIdentityTest() override { fs::remove_all(folder.parent_path().parent_path()); }

    platform::HeadlessPlatform Device() {
        platform::HeadlessConfig config;
        config.identityFolder = folder.string();
        return platform::HeadlessPlatform(config);
    }
    fs::path File() const { return folder / platform::DEVICE_ID_FILE; }

    fs::path folder;
};

TEST_F(DeviceIdentityTest, MadeOnFirstStartPrivateToTheUserAndKeptForLaterStarts) {
    auto first = Device().SecureSetting("android_id");
    ASSERT_TRUE(first);
    EXPECT_TRUE(platform::IsDeviceIdentity(*first)) << *first;

    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    // The mask drops the file-type bits that stat also returns, leaving read and write for the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // For the folder only the group and other bits are tested; the owner's bits are left open.
    EXPECT_EQ(info.st_mode & 0077, 0u);

    EXPECT_EQ(Device().SecureSetting("android_id"), first);
    // Kept, but made private again if someone opened it up.
    ASSERT_EQ(::chmod(File().c_str(), 0644), 0);
    EXPECT_EQ(Device().SecureSetting("android_id"), first);
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Another game data folder (another user) gets its own.
    platform::HeadlessConfig other;
    other.identityFolder = (folder.parent_path() / "other").string();
    EXPECT_NE(platform::HeadlessPlatform(other).SecureSetting("android_id"), first);
    EXPECT_FALSE(Device().SecureSetting("bluetooth_name"));
}

TEST_F(DeviceIdentityTest, TheEnvironmentStandsInEvenWhenEmpty) {
    for (const char* value : {"abc-123", ""}) {
        ::setenv("GUNSIM_ANDROID_ID", value, 1);
        // A variable set to nothing still counts as set: the result is a present, empty string,
        // not a missing value.
        EXPECT_EQ(Device().SecureSetting("android_id"), std::string(value));
    }
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(DeviceIdentityTest, ADamagedFileIsReplacedAndAnUnusableFolderIsAnError) {
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the bad text is on disk before
    // the next start reads it.
    std::ofstream(File()) << "not an identifier";
    auto identity = Device().SecureSetting("android_id");
    ASSERT_TRUE(identity);
    EXPECT_TRUE(platform::IsDeviceIdentity(*identity));
    // A second start returning the same value shows that the replacement was saved, not just made
    // up for one run.
    EXPECT_EQ(Device().SecureSetting("android_id"), identity);

    // A file where the folder should be: the reason is kept, and the run gets an identifier of its
    // own rather than the one every such player would share.
    const fs::path blocked = folder.parent_path() / "blocked";
    std::ofstream(blocked) << "x";
    platform::HeadlessConfig config;
    config.identityFolder = blocked.string();
    platform::HeadlessPlatform device(config);
    platform::HeadlessPlatform another(config);
    const auto runOnly = device.SecureSetting("android_id");
    ASSERT_TRUE(runOnly);
    EXPECT_TRUE(platform::IsDeviceIdentity(*runOnly));
    EXPECT_NE(another.SecureSetting("android_id"), runOnly);
    EXPECT_NE(device.IdentityError().find("not a folder"), std::string::npos)
        << device.IdentityError();
}

TEST_F(DeviceIdentityTest, GamesStartingAtOnceAgreeOnOneIdentifier) {
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    // The vector has its full size before any thread starts, and each thread writes only its own
    // element, so no lock is needed.
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            std::string error;
            seen[i] = platform::LoadOrCreateDeviceIdentity(folder.string(), error).value_or("");
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 1u);
    // Needed beside the set size: if every call failed, all eight entries would be equal empty
    // strings and the set would still hold one.
    EXPECT_TRUE(platform::IsDeviceIdentity(seen[0]));
}

}  // namespace
