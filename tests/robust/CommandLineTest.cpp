// The command line's conventions: "--opt=value" as well as "--opt value", "--" ends the options,
// errors are one line and a pointer to --help, out-of-range durations are refused, and an answer
// that cannot be written is a failure.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunLoop.h"
#include "app/Options.h"
#include "tests/support/RunProcess.h"

namespace {

using testsupport::GameBinary;
using testsupport::RunProcess;

bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

TEST(CommandLineTest, BothSpellingsOfAValueParseAlike) {
    const app::ParseResult joined =
        app::ParseOptions({"--headless", "--seed=42", "--log-out=a=b.log", "--dt=0.02"});
    ASSERT_TRUE(joined.error.empty()) << joined.error;
    EXPECT_EQ(joined.options.seed, 42u);
    EXPECT_EQ(joined.options.logOut, "a=b.log");  // only the first "=" splits
    EXPECT_DOUBLE_EQ(joined.options.dt, 0.02);
    const app::ParseResult empty = app::ParseOptions({"--state-out="});
    ASSERT_TRUE(empty.error.empty()) << empty.error;
    EXPECT_EQ(empty.options.stateOut, "");
    const app::ParseResult dashValue = app::ParseOptions({"--log-out", "-"});
    ASSERT_TRUE(dashValue.error.empty()) << dashValue.error;
    EXPECT_EQ(dashValue.options.logOut, "-");
}

TEST(CommandLineTest, RefusalsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string longText(5000, 'x');
    const std::vector<Case> cases = {
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--fly=1"}, "unknown option \"--fly\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--seed"}, "--seed wants a value"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--", "--headless"}, "unexpected argument \"--headless\""},
        {{"-"}, "unexpected argument \"-\""},
        {{"--seconds", "1e18"}, "more than 1000000000 frames"},
        {{"--seconds", "1.54e17"}, "more than 1000000000 frames"},
        {{"--dt", "0.001", "--seconds", "1000001"}, "more than 1000000000 frames"},
        {{"--frames", "1000000001"}, "--frames wants a whole number from 0 to 1000000000"},
        {{"--frames", "99999999999999999999"}, "--frames wants"},
        {{"--dt", "1e-9"}, "--dt wants a frame time in seconds from 0.000001 to 1"},
        {{"--dt", "0"}, "--dt wants"},
        {{"--seed", longText}, "not \"" + std::string(60, 'x') + "...\""},
        {{"--seed", "4\n2"}, "not \"4\\x0a2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const app::ParseResult result = app::ParseOptions(c.args);
        EXPECT_TRUE(Has(result.error, c.message)) << result.error;
        EXPECT_LT(result.error.size(), 200u);
    }
    // The longest run that is allowed still is.
    EXPECT_TRUE(app::ParseOptions({"--frames", "1000000000"}).error.empty());
    EXPECT_TRUE(app::ParseOptions({"--dt", "0.000001", "--seconds", "1000"}).error.empty());
}

TEST(CommandLineTest, AnErrorIsOneLineAndAPointerToHelp) {
    const auto run = RunProcess(GameBinary(), {"--headless", "--fly"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "gunsim: unknown option \"--fly\"\nTry 'gunsim --help' for more information.\n");
    EXPECT_TRUE(run.out.empty());
}

TEST(CommandLineTest, HelpCarriesASynopsisAndFailsOnAFullDevice) {
    const auto help = RunProcess(GameBinary(), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: gunsim [OPTION]...\n", 0), 0u) << help.out;
    // Standard output on a device that takes nothing: the answer is lost, and the exit says so.
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const auto full =
            RunProcess("/bin/sh", {"-c", "exec \"$0\" \"$1\" > /dev/full", GameBinary(), option});
        EXPECT_EQ(full.exitCode, app::OUTPUT_FAILED_EXIT_CODE) << full.err;
        EXPECT_TRUE(Has(full.err, "cannot write to standard output")) << full.err;
    }
}

TEST(CommandLineTest, OutOfRangeDurationsRunNothing) {
    // 1e18 seconds once wrapped around to a run of no frames that reported success.
    const auto run =
        RunProcess(GameBinary(), {"--headless", "--seconds", "1e18", "--state-out", "-"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(app::FramesFor(1e300, 1e-6), INT64_MAX);
}

}  // namespace
