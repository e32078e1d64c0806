// The files the game keeps for the player between runs (the device identifier, the settings
// store) as they are found on real disks: damaged, replaced by a folder, a link or a pipe,
// oversized, left half-made by a crash, or saved by two games at once.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "platform/DeviceIdentity.h"
#include "tests/support/RunProcess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

// These tests set up a scratch folder with a damaged, odd or contested identifier or settings
// file, run the loading or saving code in the test's own process, and then look at what is left on
// disk. The identifier tests follow the returned identifier, the `error` and `notice` texts and
// the file set aside as ".corrupt". The settings tests go through a store's load and save,
// watching a memory log sink or racing several threads on one path. Has does the text checks, and
// ModeOf reports what kind of entry stands at a path.
bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

// Uses lstat, so a link is reported as a link and not as what it points to. The struct starts
// zeroed and the result of the call is not looked at: a missing path gives 0, which matches no
// file type and no expected permission.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode;
}

TEST(KeptFilesTest, ADamagedIdentifierIsKeptAsideWithOneLineAndReplaced) {
    // Well formed on purpose. The CRLF and link cases both carry it, so they are refused for the
    // line ending and for being a link, not for the identifier itself.
    const std::string valid(32, 'a');
    struct Case {
        const char* what;
        std::string content;  // what the file holds; "" with `kind` for the other kinds
        const char* kind;     // "file", "link", "pipe"
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"junk", "hello\n", "file", "does not hold an identifier"},
        {"empty", "", "file", "is empty"},
        {"upper case", std::string(32, 'A') + "\n", "file", "does not hold an identifier"},
        {"short", "abc123\n", "file", "does not hold an identifier"},
        {"CRLF", valid + "\r\n", "file", "does not hold an identifier"},
        {"a link to a good one elsewhere", "", "link", "is a link"},
        {"a pipe", "", "pipe", "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = testsupport::FreshFolder("identity-damaged");
        const std::string file = folder + "/" + platform::DEVICE_ID_FILE;
        const std::string elsewhere = folder + "/elsewhere";
        if (std::string(c.kind) == "file") WriteText(file, c.content);
        if (std::string(c.kind) == "link") {
            // The target holds a good identifier with its newline, so following the link would
            // succeed; only a check of the entry itself can refuse it.
            WriteText(elsewhere, valid + "\n");
            fs::create_symlink(elsewhere, file);
        }
        if (std::string(c.kind) == "pipe") {
            // Opening a pipe for reading normally blocks until a writer comes, and none does here,
            // so the loader has to find out the kind of entry without waiting on it.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        std::string error, notice;
        const auto identity = platform::LoadOrCreateDeviceIdentity(folder, error, notice);
        ASSERT_TRUE(identity) << error;
        EXPECT_TRUE(platform::IsDeviceIdentity(*identity));
        // Equality would mean the identifier was taken from the CRLF file or through the link
        // instead of being made anew.
        EXPECT_NE(*identity, valid);
        EXPECT_TRUE(Has(notice, c.reason)) << notice;
        EXPECT_TRUE(Has(notice, "kept as " + file + ".corrupt")) << notice;
        // The old one is where the line says, as it was.
        if (std::string(c.kind) == "file") {
            // Compared byte for byte, so even the "\r\n" of the CRLF case has to survive the move.
            EXPECT_EQ(ReadText(file + ".corrupt"), c.content);
        } else if (std::string(c.kind) == "link") {
            // The link itself must have been moved. A copy of its target would show up here as a
            // regular file.
            EXPECT_TRUE(S_ISLNK(ModeOf(file + ".corrupt")));
        } else {
            EXPECT_TRUE(S_ISFIFO(ModeOf(file + ".corrupt")));
        }
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(ModeOf(file) & 0777, 0600u);
        EXPECT_EQ(ReadText(file), *identity + "\n");
        // The next start reads it back without a word.
        std::string again;
        // `again` is a fresh string, so the notice from the first call cannot be mistaken for one
        // from this call.
        EXPECT_EQ(platform::LoadOrCreateDeviceIdentity(folder, error, again), identity);
        EXPECT_TRUE(again.empty()) << again;
    }
}

TEST(KeptFilesTest, AFolderAtTheIdentifierIsLeftAloneAndTheReasonKept) {
    const std::string folder = testsupport::FreshFolder("identity-folder");
    const std::string file = folder + "/" + platform::DEVICE_ID_FILE;
    fs::create_directories(file);
    ::chmod(file.c_str(), 0755);
    // Something inside the folder shows that it was neither emptied nor replaced by a new folder
    // of the same name.
    WriteText(file + "/inside", "mine");
    std::string error, notice;
    EXPECT_FALSE(platform::LoadOrCreateDeviceIdentity(folder, error, notice));
    EXPECT_TRUE(Has(error, file + " is a folder")) << error;
    // Its owner can still get in: nothing was done to it.
    EXPECT_EQ(ModeOf(file) & 0777, 0755u);
    EXPECT_EQ(ReadText(file + "/inside"), "mine");
    // What the player's game gets: one line with the reason and an identifier of this run's own.
    std::vector<std::string> lines;
    std::string reason;
    // The folder is still in the way from the steps above, so this call meets the same refusal and
    // has to fall back to an identifier that is not on disk.
    const std::string runOnly = platform::KeptOrRunOnlyIdentity(
        folder, reason, [&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(platform::IsDeviceIdentity(runOnly));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Has(lines[0], "is a folder; this run uses an identifier of its own")) << lines[0];
}

TEST(KeptFilesTest, TemporariesOfGoneProcessesAreRemovedAndThoseOfLiveOnesKept) {
    const std::string folder = testsupport::FreshFolder("identity-leftovers");
    // Carries the test's own process id, which is certain to be running while the load happens.
    const std::string live =
        "." + std::string(platform::DEVICE_ID_FILE) + ".tmp-" + std::to_string(::getpid()) + "-1-0";
    // No process has an id this large (the kernel's limit is at most 4194304).
    const std::vector<std::string> gone = {
        "." + std::string(platform::DEVICE_ID_FILE) + ".tmp-999999999-1-0",
        std::string(platform::DEVICE_ID_FILE) + ".tmp.999999999.abcd1234"};
    // The two names differ in form: one is hidden with dashes around the process id, the other is
    // visible with dots. Both have to be recognized as leftovers.
    for (const std::string& name : gone)
        WriteText(folder + "/" + name, "half");
    WriteText(folder + "/" + live, "half");
    std::string error;
    // The clean-up is a side effect of loading; nothing else is called between writing the
    // leftovers and looking for them.
    ASSERT_TRUE(platform::LoadOrCreateDeviceIdentity(folder, error)) << error;
    for (const std::string& name : gone)
        EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
    EXPECT_TRUE(fs::exists(folder + "/" + live));
}

TEST(KeptFilesTest, ASettingsFileThatIsNoFileOrTooLargeIsSetAsideNotRead) {
    struct Case {
        const char* what;
        std::string reason;
    };
    for (const Case& c : {Case{"a link to /dev/zero", "is not a regular file"},
                          Case{"two megabytes", "is larger than 1048576 bytes"}}) {
        SCOPED_TRACE(c.what);
        const std::string folder = testsupport::FreshFolder("settings-odd");
        const std::string path = folder + "/settings.txt";
        if (c.reason == "is not a regular file") {
            fs::create_symlink("/dev/zero", path);
        } else {
            // 2 << 20 is 2097152, and the header line adds 18 bytes: 2097170 in all, about twice
            // the limit of 1048576.
            WriteText(path, "gunsim-settings 1\n" + std::string(2 << 20, 'x'));
        }
        engine::Log log;
        auto sink = std::make_shared<engine::MemorySink>();
        log.AddSink(sink);
        engine::SettingsStore store(path, &log);
        store.Load();
        EXPECT_EQ(store.Size(), 0u);
        EXPECT_EQ(sink->CountLevel(engine::LogLevel::Error), 1);
        EXPECT_TRUE(sink->Contains(c.reason));
        // symlink_status looks at the entry itself, so a link that was set aside counts as present
        // whatever it points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".corrupt")));
        store.SetInt("ReturnCode", 3);
        EXPECT_TRUE(store.Save());
        // The save must leave a file of its own at the path, not a link that leads the settings
        // elsewhere.
        EXPECT_FALSE(fs::is_symlink(path));
    }
}

TEST(KeptFilesTest, GamesSavingSettingsAtOnceAllSucceedAndTheLastWholeSaveWins) {
    const std::string folder = testsupport::FreshFolder("settings-race");
    const std::string path = folder + "/settings.txt";
    constexpr int GAMES = 4;
    constexpr int SAVES = 60;
    // One slot for each thread, read only after the joins, so the counters need no lock.
    std::vector<int> failed(GAMES, 0);
    std::vector<std::thread> games;
    for (int g = 0; g < GAMES; ++g) {
        // `g` is captured by value because the loop goes on changing it while the threads run; the
        // rest is shared by reference and outlives them through the joins.
        games.emplace_back([&, g] {
            // Each thread has its own store, and only the path is shared, as between separate
            // games. The threads do share one process id, so temporary names built from that alone
            // would collide.
            engine::SettingsStore store(path, nullptr);
            for (int i = 0; i < SAVES; ++i) {
                store.SetInt("game", g);
                // The length is tied to the game number: 500, 600, 700 or 800 characters. A file
                // mixed from two saves would show a number that does not fit its payload.
                store.SetString("payload", std::string(static_cast<size_t>(500 + g * 100), 'p'));
                if (!store.Save()) ++failed[static_cast<size_t>(g)];
            }
        });
    }
    for (std::thread& t : games)
        t.join();
    EXPECT_EQ(failed, std::vector<int>(GAMES, 0));
    engine::SettingsStore readBack(path, nullptr);
    readBack.Load();
    // -1 stands for a missing value, so an unreadable or empty file stops the test before the
    // length is worked out from it.
    const int winner = readBack.GetInt("game", -1);
    ASSERT_GE(winner, 0);
    EXPECT_EQ(readBack.GetString("payload").size(), static_cast<size_t>(500 + winner * 100));
    // Nothing but the file itself is left.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.txt"});
    EXPECT_EQ(ModeOf(path) & 0777, 0600u);
}

}  // namespace
