// The settings store: values survive a save and a load; damaged files give defaults, one error
// line and stay beside the new file; a failed save leaves the old file as it was.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

// Exercises the settings store against real files in a folder of its own for each test. The
// constructor builds an empty folder, the settings path and a log whose lines land in a memory
// sink, so a test can count the errors a store wrote. Most tests save through one store and read
// back through a second on the same path, since only the file links the two. Others plant damaged
// text first, or call the parser directly with no file at all.
class SettingsStoreTest : public ::testing::Test {
  protected:
    SettingsStoreTest() {
        // Process id plus test name keeps parallel runs and sibling tests out of each other's
        // folder.
        dir = fs::temp_directory_path() /
              ("gunsim-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.txt").string();
        memory = std::make_shared<engine::MemorySink>();
        log.AddSink(memory);
    }
    ~SettingsStoreTest() override {
        // Gives the owner full rights back first, since a folder without write permission would
        // keep its entries from being removed.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    void WriteFile(const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    std::string ReadFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    std::string path;
    engine::Log log;
    std::shared_ptr<engine::MemorySink> memory;
};

TEST_F(SettingsStoreTest, ValuesOfEveryTypeSurviveSaveAndLoad) {
    {
        // The inner scope destroys this store before the second one opens the file.
        engine::SettingsStore store(path, &log);
        store.Load();
        store.SetInt("ReturnCode", -3);
        store.SetFloat("Volume", 0.25f);
        // Tab and newline separate fields and records in the file, and backslash is in the text
        // too, so each must come back unchanged.
        store.SetString("Name", "tab\there, newline\nthere, back\\slash, ünïcode");
        ASSERT_TRUE(store.Save());
    }
    engine::SettingsStore again(path, &log);
    again.Load();
    EXPECT_EQ(again.GetInt("ReturnCode"), -3);
    EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(again.GetString("Name"), "tab\there, newline\nthere, back\\slash, ünïcode");
    EXPECT_EQ(again.GetInt("Missing", 9), 9);
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
    // Only its user may read it.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SettingsStoreTest, DamagedFilesGiveDefaultsOneErrorAndAreKeptAside) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"wrong header", "some other file\nint\tA\t1\n"},
        {"bad number", "gunsim-settings 1\nint\tA\tone\n"},
        {"unknown type", "gunsim-settings 1\nbool\tA\t1\n"},
        {"binary", std::string("\x00\xff\x13garbage", 10)},
    };
    for (const auto& [what, text] : cases) {
        // A fresh folder each round frees the ".corrupt" name, which a second damaged file would
        // not get.
        fs::remove_all(dir);
        fs::create_directories(dir);
        memory->Clear();
        WriteFile(text);
        engine::SettingsStore store(path, &log);
        store.Load();
        EXPECT_EQ(store.Size(), 0u) << what;
        EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 1) << what;
        EXPECT_EQ(ReadFile(path + ".corrupt"), text) << what;
        // The next save writes a fresh file and leaves the damaged one where it is.
        store.SetInt("A", 2);
        ASSERT_TRUE(store.Save()) << what;
        EXPECT_EQ(ReadFile(path + ".corrupt"), text) << what;
    }
}

TEST_F(SettingsStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirst) {
    WriteFile("first damage");
    // Loading alone moves the damaged file aside, with no save needed.
    engine::SettingsStore(path, &log).Load();
    WriteFile("second damage");
    engine::SettingsStore(path, &log).Load();
    EXPECT_EQ(ReadFile(path + ".corrupt"), "first damage");
    EXPECT_EQ(ReadFile(path + ".corrupt.1"), "second damage");
}

TEST_F(SettingsStoreTest, FailedSaveKeepsTheOldFileAndSaysSoOnce) {
    engine::SettingsStore store(path, &log);
    store.SetInt("Kept", 1);
    ASSERT_TRUE(store.Save());
    const std::string before = ReadFile(path);
    // A disk that is full past the old file's size (a file-size limit on this test's process; the
    // write then fails with EFBIG, as it would with ENOSPC).
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops, so the old one can be restored later. A file as long as the old
    // one still fits; one byte more fails. With SIGXFSZ ignored, the write returns an error
    // instead of killing the process.
    const rlimit tight{before.size(), old.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    store.SetInt("Kept", 2);
    store.SetString("Longer", "than the old file");
    EXPECT_FALSE(store.Save());
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 1);
    EXPECT_TRUE(memory->Contains("File too large"));
    // One entry means just the settings file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()),
                            fs::directory_iterator()),
              1)
        << "the temporary was left";
    // The failed save lost nothing in memory: with the limit lifted, the same store writes the
    // value 2.
    EXPECT_TRUE(store.Save());
    engine::SettingsStore again(path, &log);
    again.Load();
    EXPECT_EQ(again.GetInt("Kept"), 2);
}

TEST_F(SettingsStoreTest, DeleteAllEmptiesTheStoreOnDisk) {
    engine::SettingsStore store(path, &log);
    store.SetInt("A", 1);
    store.SetString("B", "x");
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    EXPECT_EQ(store.Size(), 0u);
    // No save follows the delete, so an empty second store shows that DeleteAll itself reached the
    // disk.
    engine::SettingsStore again(path, &log);
    again.Load();
    EXPECT_EQ(again.Size(), 0u);
    EXPECT_FALSE(again.HasKey("A"));
}

TEST_F(SettingsStoreTest, ParseNamesTheBadLine) {
    std::map<std::string, engine::SettingsStore::Value, std::less<>> values;
    std::string error;
    EXPECT_FALSE(
        engine::SettingsStore::Parse("gunsim-settings 1\nint\tA\t1\nfloat\tB\n", values, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

}  // namespace
}  // namespace enginetest
