// A replay file is input from anyone: oversized or endless files, huge words, a byte-order mark,
// key and axis names the game does not read. Each is refused with FILE:LINE and a short message,
// or, for the mark, read as the commands it holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Replay.h"
#include "tests/support/RunProcess.h"

namespace {

using testsupport::GameBinary;
using testsupport::RunProcess;
using testsupport::WriteText;

// Bad replay text is fed in at three levels: as a string to ParseReplay, as a file to LoadReplay,
// and as an argument to the real game. The checks are on the refusal itself, on the FILE:LINE in
// front of the message and on its length, since messages quote the input. The last test goes
// through the commands one by one with exact messages, where an empty message marks a line that
// must parse.
bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

TEST(ReplayInputTest, TextThatIsNoReplayIsRefusedWithItsLineAndAShortMessage) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    std::string manyLines;
    // Stops at the first size above the limit. With 4194304 bytes and 7 bytes a line that is
    // 599187 lines, or 4194309 bytes. Each line is a valid command, so only the total size can be
    // the reason for a refusal.
    while (manyLines.size() <= app::MAX_REPLAY_BYTES)
        manyLines += "wait 0\n";
    const std::vector<Case> cases = {
        {"a ten-megabyte word", "wait 1\n" + std::string(10u << 20, 'x') + "\n",
         "r.replay:0: is larger than 4194304 bytes"},
        {"a line too long", "wait 1\nclick " + std::string(5000, 'B') + " # a comment\n",
         "r.replay:2: the line is longer than 4096 characters"},
        {"a word near the limit", "click" + std::string(4000, 'w') + "\n",
         "r.replay:1: unknown command \"click" + std::string(55, 'w') + "...\""},
        {"too many lines", manyLines, "r.replay:0: is larger than"},
        {"a key the game does not read", "wait 1\nkey Spacebar\n",
         "r.replay:2: the game reads no key named \"Spacebar\" (it knows Escape, Delete, J"},
        {"an axis the game does not read", "axis Sideways 1\n",
         "r.replay:1: the game reads no axis named \"Sideways\" (it knows Horizontal, Vertical)"},
        {"a control character", "wait\x01 1\n", "r.replay:1: unknown command \"wait\\x01\""},
    };
    const std::string dir = testsupport::FreshFolder("replay-input");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(dir + "/r.replay", c.text);
        app::ReplayScript script;
        std::string error;
        EXPECT_FALSE(app::LoadReplay(dir + "/r.replay", script, error));
        // The expected texts begin at the bare file name, so the folder is put in front. The
        // output is cut because a failing check could otherwise print megabytes.
        EXPECT_TRUE(Has(error, dir + "/" + c.message)) << error.substr(0, 300);
        EXPECT_LT(error.size(), 300u);
    }
}

TEST(ReplayInputTest, AByteOrderMarkIsSkippedAndKnownNamesPass) {
    app::ReplayScript script;
    std::string error;
    // A hex escape in C++ takes in all hex digits that follow. It ends here only because "w" is
    // none; a command beginning with a to f would need a split string literal.
    ASSERT_TRUE(app::ParseReplay(
        "r.replay", "\xEF\xBB\xBFwait 0.5\nkey Escape\naxis Horizontal -1\n", script, error))
        << error;
    ASSERT_EQ(script.commands.size(), 3u);
    // The name must come out without the three bytes of the mark in front.
    EXPECT_EQ(script.commands[0].name, "wait");
    // A mark anywhere else is no mark.
    EXPECT_FALSE(app::ParseReplay("r.replay", "wait 0.5\n\xEF\xBB\xBFwait 1\n", script, error));
    // The bytes of the mark are quoted as they are, unlike the control character in the test
    // above, which is shown as \x01.
    EXPECT_TRUE(Has(error, "r.replay:2: unknown command \"\xEF\xBB\xBFwait\"")) << error;
}

TEST(ReplayInputTest, AnEndlessDeviceIsRefusedAndTheMessagesStayShort) {
    // /dev/zero once ate memory until the run aborted.
    const auto zero = RunProcess(GameBinary(), {"--headless", "--replay", "/dev/zero"}, 60.0);
    // A device such as /dev/zero reports a size of 0, so the limit has to hold for the bytes
    // actually read and not for the size the system gives.
    EXPECT_EQ(zero.exitCode, 2) << zero.err;
    EXPECT_TRUE(Has(zero.err, "/dev/zero:0: is larger than 4194304 bytes")) << zero.err;
    // A timed-out wait without its own time says the time it waited.
    const std::string dir = testsupport::FreshFolder("replay-until");
    WriteText(dir + "/r.replay", "until NoSuchPanel\n");
    const auto until = RunProcess(GameBinary(), {"--headless", "--replay", dir + "/r.replay"});
    // 3 is the code for a wait that ran out, apart from the 2 of a replay that is refused.
    EXPECT_EQ(until.exitCode, 3) << until.err;
    EXPECT_TRUE(Has(until.err,
                    "r.replay:1: until NoSuchPanel: the panel was not shown within 60 "
                    "seconds\n"))
        << until.err;
}

}  // namespace

TEST(ReplayInputTest, EachCommandsArgumentsAreHeldToItsShapeWithItsUsageInTheMessage) {
    struct Case {
        const char* line;
        const char* message;  // empty: the line parses
    };
    // Both too few and too many words give the bare usage. A word that should be a number but is
    // none, or is out of range, is quoted with the bounds and the usage. The bounds differ by
    // argument: 1.5 is fine as a time but not as a position, which ends at 1, and -2 lies below
    // the -1 an axis allows.
    const Case cases[] = {
        {"wait", "r.replay:1: expected \"wait SECONDS\""},
        {"wait 1 2", "r.replay:1: expected \"wait SECONDS\""},
        {"wait -1",
         "r.replay:1: \"-1\" is not a number in 0.000000 to 1000000000.000000 (expected \"wait "
         "SECONDS\")"},
        {"until MainMenuPanel", ""},
        {"until MainMenuPanel soon",
         "r.replay:1: \"soon\" is not a number in 0.000000 to 1000000000.000000 (expected "
         "\"until PANEL [SECONDS]\")"},
        {"hold FireButton", "r.replay:1: expected \"hold CONTROL SECONDS\""},
        {"tap 0.5 1.5",
         "r.replay:1: \"1.5\" is not a number in 0.000000 to 1.000000 (expected \"tap X Y\")"},
        {"touch 0.5 0.5", "r.replay:1: expected \"touch X Y SECONDS\""},
        {"mouse 0.2 0.8", ""},
        {"axis Vertical -2",
         "r.replay:1: \"-2\" is not a number in -1.000000 to 1.000000 (expected \"axis NAME "
         "VALUE\")"},
        {"ad open", "r.replay:1: expected \"ad close\""},
        {"shot menu.png", ""},
        {"release FireButton", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app::ReplayScript script;
        std::string error;
        const bool parsed = app::ParseReplay("r.replay", std::string(c.line) + "\n", script, error);
        EXPECT_EQ(parsed, std::string(c.message).empty());
        // The whole message is compared, not a part of it, so a change of wording or of a bound
        // shows up here. For lines that parse, the error has to stay empty.
        EXPECT_EQ(error, c.message);
    }
}
