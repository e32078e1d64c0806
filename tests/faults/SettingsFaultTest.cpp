// The settings store against what a player's disk can do to it: files cut short, unreadable or
// replaced by a folder, a folder that cannot be written, a disk that fills up during a save. The
// store always starts (from defaults when it must), says what went wrong in one error line, and
// never loses the file on disk: it stays as it was, or is kept aside as "<file>.corrupt".

#include <sys/resource.h>

#include <csignal>
#include <map>

#include "engine/SettingsStore.h"
#include "tests/faults/FaultFixture.h"

namespace faulttest {
namespace {

// The stores made here share the fixture's log, so Errors() adds up over all of them until a test
// clears the memory sink.
class SettingsFaultTest : public FaultTest {
  protected:
    // Gives a store bound to the file but not yet loaded; each test calls Load() itself when it
    // wants the disk read. The store is handed the address of the fixture's log.
    engine::SettingsStore Store(const fs::path& file) {
        return engine::SettingsStore(file.string(), &log);
    }
    int Errors() const { return memory->CountLevel(engine::LogLevel::Error); }
};

// Saves one good file, then replays the start-up with each shorter beginning of it, from 0 bytes
// to one byte less than the whole.
TEST_F(SettingsFaultTest, AFileCutShortNeverGivesAWrongValue) {
    const fs::path file = dir / "settings.txt";
    {
        auto store = Store(file);
        store.SetInt("ReturnCode", 1);
        store.SetFloat("Volume", 0.5f);
        // The tab checks that a control character inside a value comes back unchanged.
        store.SetString("Name", "a\tb");
        ASSERT_TRUE(store.Save());
    }
    const std::string whole = ReadFile(file);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const std::string part = whole.substr(0, cut);
        // Each cut starts in an empty folder, so that a ".corrupt" file from an earlier cut cannot
        // be taken for this one's.
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        memory->Clear();
        WriteFile(file, part);

        auto store = Store(file);
        store.Load();
        // A cut just after a line end looks like a complete, shorter file; other cuts count as
        // damage. For "ab\ncd\n", cut 3 is whole lines, while 0, 1, 2, 4 and 5 are damaged. The
        // test for 0 comes first because back() must not be called on an empty string.
        const bool wholeLines = cut > 0 && part.back() == '\n';
        if (wholeLines) {
            // A shorter store: whatever is there is right.
            EXPECT_EQ(Errors(), 0) << cut;
            // The cut may have dropped any of the keys, so each is checked only when present, and
            // no order of lines is assumed.
            if (store.HasKey("Name")) {
                EXPECT_EQ(store.GetString("Name"), "a\tb") << cut;
            }
            if (store.HasKey("ReturnCode")) {
                EXPECT_EQ(store.GetInt("ReturnCode"), 1) << cut;
            }
            if (store.HasKey("Volume")) {
                EXPECT_EQ(store.GetFloat("Volume"), 0.5f) << cut;
            }
        } else {
            // One broken line discards everything, including the complete lines before it: the
            // store starts empty instead of half filled.
            EXPECT_EQ(store.Size(), 0u) << cut;
            EXPECT_EQ(Errors(), 1) << cut;
            EXPECT_EQ(ReadFile(dir / "settings.txt.corrupt"), part) << cut;
        }
        // The game goes on: its next save is read back on the next start without complaint.
        store.SetInt("ReturnCode", 7);
        ASSERT_TRUE(store.Save()) << cut;
        // A damaged cut has already logged its one expected error; clearing it lets the last check
        // see only what the next start says.
        memory->Clear();
        auto next = Store(file);
        next.Load();
        EXPECT_EQ(next.GetInt("ReturnCode"), 7) << cut;
        EXPECT_EQ(Errors(), 0) << cut;
    }
}

TEST_F(SettingsFaultTest, AFolderWhereTheFileShouldBeIsKeptAsideAndSavingWorksAgain) {
    // Reading a folder fails even for root, unlike a file without read permission.
    const fs::path file = dir / "settings.txt";
    fs::create_directories(file);
    // A file inside shows that the folder is moved aside with its content, not emptied or made
    // anew.
    WriteFile(file / "keep.txt", "the player's own");

    auto store = Store(file);
    store.Load();
    EXPECT_EQ(store.Size(), 0u);
    // Stops on a wrong count, because the message of the next check reads the last log line and
    // needs one to exist.
    ASSERT_EQ(Errors(), 1);
    EXPECT_TRUE(memory->Contains("is not a regular file")) << memory->Lines().back().text;
    EXPECT_EQ(ReadFile(dir / "settings.txt.corrupt" / "keep.txt"), "the player's own");

    store.SetInt("ReturnCode", 1);
    EXPECT_TRUE(store.Save());
    auto next = Store(file);
    next.Load();
    EXPECT_EQ(next.GetInt("ReturnCode"), 1);
    // The sink was not cleared, so this is still the error of the first load: neither the save nor
    // the second load added one.
    EXPECT_EQ(Errors(), 1);
}

TEST_F(SettingsFaultTest, AnUnreadableFileGivesDefaultsAndIsKeptAside) {
    // As root, permissions do not stop reading; the child drops to an ordinary user.
    const fs::path folder = dir / "unreadable";
    const fs::path file = folder / "settings.txt";
    // The folder is made inside the child so that it belongs to the ordinary user. Results go
    // through the report, as a failed expectation in another process would not reach this test.
    EXPECT_CHILD_OK(As::Unprivileged, [&](ChildReport& report) {
        fs::create_directories(folder);
        engine::Log childLog;
        auto lines = std::make_shared<engine::MemorySink>();
        childLog.AddSink(lines);
        {
            engine::SettingsStore store(file.string(), &childLog);
            store.SetInt("ReturnCode", 1);
            report.Check(store.Save(), "first save");
        }
        // Read while it is still possible, for the comparison with the file kept aside.
        const std::string original = ReadFile(file);
        // The owner can still rename the file: that takes write permission on the folder, not on
        // the file.
        fs::permissions(file, fs::perms::none);

        engine::SettingsStore store(file.string(), &childLog);
        store.Load();
        report.Check(store.Size() == 0, "defaults after an unreadable file");
        report.Check(lines->CountLevel(engine::LogLevel::Error) == 1, "one error line");
        report.Check(lines->Contains("Permission denied"), "the error says why");
        const fs::path aside = folder / "settings.txt.corrupt";
        // The file kept aside still has no permissions, so its owner gives itself read access
        // first. This throws if the file was not moved.
        fs::permissions(aside, fs::perms::owner_read);
        report.Check(ReadFile(aside) == original, "the unreadable file is kept aside, whole");

        store.SetInt("ReturnCode", 2);
        report.Check(store.Save(), "saving works again");
        engine::SettingsStore next(file.string(), &childLog);
        next.Load();
        report.Check(next.GetInt("ReturnCode") == 2, "the new file reads back");
        report.Check(lines->CountLevel(engine::LogLevel::Error) == 1, "no further error");
    });
}

TEST_F(SettingsFaultTest, AReadOnlyFolderKeepsTheFileAsItIs) {
    const fs::path good = dir / "good";
    const fs::path damaged = dir / "damaged";
    EXPECT_CHILD_OK(As::Unprivileged, [&](ChildReport& report) {
        engine::Log childLog;
        auto lines = std::make_shared<engine::MemorySink>();
        childLog.AddSink(lines);
        auto errors = [&] { return lines->CountLevel(engine::LogLevel::Error); };

        fs::create_directories(good);
        {
            engine::SettingsStore store((good / "settings.txt").string(), &childLog);
            store.SetInt("ReturnCode", 1);
            store.SetString("Name", "kept");
            report.Check(store.Save(), "first save");
        }
        const std::string before = ReadFile(good / "settings.txt");
        // Without write permission on the folder, files in it can be opened but none can be
        // created, renamed or removed. The settings file keeps its own write permission, so a
        // store that overwrote it in place would fail the checks below.
        fs::permissions(good, fs::perms::owner_read | fs::perms::owner_exec);

        engine::SettingsStore store((good / "settings.txt").string(), &childLog);
        store.Load();
        report.Check(store.GetInt("ReturnCode") == 1 && store.GetString("Name") == "kept",
                     "a read-only folder still reads");
        report.Check(errors() == 0, "reading says nothing");
        store.SetInt("ReturnCode", 2);
        report.Check(!store.Save(), "the save reports its failure");
        report.Check(errors() == 1, "one error line for the failed save");
        report.Check(ReadFile(good / "settings.txt") == before, "the old file is intact");
        report.Check(!fs::exists(good / "settings.txt.tmp"), "no temporary left");
        report.Check(store.GetInt("ReturnCode") == 2, "the new value stays in memory");

        // A damaged file that cannot be moved aside stays where it is, untouched.
        fs::create_directories(damaged);
        WriteFile(damaged / "settings.txt", "not settings");
        fs::permissions(damaged, fs::perms::owner_read | fs::perms::owner_exec);
        // Drops the error of the failed save, so that the count below belongs to the damaged file
        // alone.
        lines->Clear();
        engine::SettingsStore broken((damaged / "settings.txt").string(), &childLog);
        broken.Load();
        report.Check(broken.Size() == 0, "defaults");
        // Two things go wrong here, the content and the move, yet they share a single line.
        report.Check(errors() == 1, "one error line for the damaged file");
        report.Check(lines->Contains("could not be moved aside"), "the error says so");
        broken.SetInt("ReturnCode", 3);
        report.Check(!broken.Save(), "its save fails too");
        report.Check(ReadFile(damaged / "settings.txt") == "not settings",
                     "the damaged file is left as it was");
    });
}

TEST_F(SettingsFaultTest, ADiskFullDuringTheSaveLeavesTheOldFileAndNoTemporary) {
    // Four times the 4096 bytes that the limit below allows, so the save cannot fit whatever else
    // the file holds.
    const std::string big(16384, 'x');
    for (const bool hadFile : {true, false}) {
        SCOPED_TRACE(hadFile ? "over an old file" : "first save");
        const fs::path file = dir / (hadFile ? "old.txt" : "new.txt");
        if (hadFile) {
            auto store = Store(file);
            store.SetInt("ReturnCode", 1);
            ASSERT_TRUE(store.Save());
        }
        const std::string before = hadFile ? ReadFile(file) : std::string();
        // The limit and the ignored signal stay in the child and cannot disturb the test process.
        // Left at its default, the signal would end the child at the first write past the limit,
        // before Save() could report anything.
        EXPECT_CHILD_OK(As::Self, [&](ChildReport& report) {
            // The file size limit stands in for a full disk: writes past it fail with EFBIG
            // (after one short write), as they would with ENOSPC.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit is lowered. The hard one stays, so that the child may raise the
            // soft limit again later without special rights.
            const rlimit full{4096, limit.rlim_max};
            report.Check(::setrlimit(RLIMIT_FSIZE, &full) == 0, "setrlimit");

            engine::Log childLog;
            auto lines = std::make_shared<engine::MemorySink>();
            childLog.AddSink(lines);
            engine::SettingsStore store(file.string(), &childLog);
            // Brings in the old ReturnCode, if there is one, so that the later save writes it next
            // to the big value.
            store.Load();
            store.SetString("Big", big);
            report.Check(!store.Save(), "the save reports its failure");
            report.Check(lines->CountLevel(engine::LogLevel::Error) == 1, "one error line");
            report.Check(lines->Contains("File too large"), "the error says why");
            report.Check(!fs::exists(file.string() + ".tmp"), "no temporary left");
            // With an old file its bytes must be unchanged; on a first save there must be no file
            // at all, not even a partial one.
            report.Check(hadFile ? ReadFile(file) == before : !fs::exists(file),
                         "the old file is as it was");

            // Space comes back: the values kept in memory are saved whole.
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // The same store saves again without setting the value anew, so the failed save must
            // have left its contents in memory.
            report.Check(store.Save(), "the next save works");
            engine::SettingsStore next(file.string(), &childLog);
            next.Load();
            report.Check(next.GetString("Big") == big, "the big value was not lost");
        });
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
        // Back in the test process, the file that the child's second save left is read from disk
        // once more.
        auto reread = Store(file);
        reread.Load();
        EXPECT_EQ(reread.GetString("Big"), big);
        if (hadFile) {
            // The value from before the full disk has to survive both the failed save and the one
            // that worked.
            EXPECT_EQ(reread.GetInt("ReturnCode"), 1);
        }
    }
}

}  // namespace
}  // namespace faulttest
