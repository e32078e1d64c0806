// Whole runs of the game binary with the ad network's command-line settings, and the "ads"
// section of the state dump.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "tests/support/RunProcess.h"
#include "game/ads/TestIdentity.h"

namespace {

namespace fs = std::filesystem;

// Runs the built game binary as a child process and judges each run by its exit code, its log and
// its JSON state dump. The fixture points the child at a folder of its own through the
// environment; Run starts it, then Log and State read back what it wrote, so they must be called
// after Run. Tests that start the binary are skipped unless GUNSIM_BINARY is set. The last test
// needs no process: it calls the option parser directly.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountLines(const std::string& log, const std::string& fragment) {
    // Counts matching lines, not matches: a line that holds the fragment twice still adds one.
    int count = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

class AdsRunTest : public ::testing::Test {
  protected:
    AdsRunTest() : dir(testsupport::FreshFolder("ads-run")) {
        // The run inherits these: a fixed device and a data folder of its own.
        ::setenv("GUNSIM_ANDROID_ID", "run-test-device", 1);
        ::setenv("GUNSIM_DATA_DIR", (dir / "data").c_str(), 1);
    }
    ~AdsRunTest() override { fs::remove_all(dir); }

    /// Runs the binary headless with the given extra options; the exit code.
    int Run(std::vector<std::string> options) {
        std::vector<std::string> args = {"--headless", "--log-out", (dir / "log").string(),
                                         "--state-out", (dir / "state.json").string()};
        // The caller's options follow the fixed ones, so the log and state paths are the same for
        // every run in a test.
        args.insert(args.end(), options.begin(), options.end());
        const auto result = testsupport::RunProcess(testsupport::GameBinary(), args);
        // Kept in the fixture so that a failed exit-code assertion can print what the child wrote
        // to its error stream.
        err = result.err;
        return result.exitCode;
    }
    std::string Log() const { return Read(dir / "log"); }
    std::string State() const { return Read(dir / "state.json"); }

    fs::path dir;
    std::string err;
};

TEST_F(AdsRunTest, WithNoFillTheGameGoesOnAndEveryLoadFailureIsLogged) {
    if (std::getenv("GUNSIM_BINARY") == nullptr) GTEST_SKIP() << "GUNSIM_BINARY not set";
    ASSERT_EQ(Run({"--ad-fill", "0", "--ad-latency", "0.5", "--seconds", "8"}), 0) << err;
    const std::string log = Log();
    // The match results below point into this string instead of copying from it, so it must stay
    // alive and unchanged until the captured number is read.
    const std::string state = State();
    // Eight seconds at 60 frames a second give frame 480; the four-second run further down gives
    // 240 in the same way.
    EXPECT_NE(state.find("\"frame\":480"), std::string::npos) << state;
    // Every interstitial placement made in the run failed once, and so did the banner.
    std::smatch created;
    // Captures the number of interstitials created. It has to be an assertion, because std::stoi
    // below would throw on an empty capture.
    ASSERT_TRUE(std::regex_search(state, created,
                                  std::regex("\"interstitial\":\\{\"loaded\":false,"
                                             "\"showing\":false,\"created\":([0-9]+)\\}")))
        << state;
    EXPECT_EQ(
        CountLines(log, "HandleInterstitialFailedToLoad event received with message: No fill"),
        std::stoi(created[1]));
    EXPECT_EQ(CountLines(log, "HandleFailedToReceiveAd event received with message: No fill"), 1);
    // The full stop matters: failure lines go on with "event received with message", so this
    // fragment counts only the other events.
    EXPECT_EQ(CountLines(log, "event received."), 0) << "nothing may load";
    EXPECT_NE(state.find("\"banner\":{\"created\":true,\"loaded\":false"), std::string::npos);

    // The ad-side demo makes many placements; every one fails and the run still ends well.
    ASSERT_EQ(Run({"--scene", "AdsDemo", "--ad-fill", "0", "--seconds", "4"}), 0) << err;
    // Leaves out the handler's name, so banner and interstitial failures are counted together.
    EXPECT_EQ(CountLines(Log(), "event received with message: No fill"), 2);
    EXPECT_NE(State().find("\"frame\":240"), std::string::npos);
}

TEST_F(AdsRunTest, TheStateDumpShowsTheAdManager) {
    if (std::getenv("GUNSIM_BINARY") == nullptr) GTEST_SKIP() << "GUNSIM_BINARY not set";
    // No ad options are given, so the default fill of 1 applies and the default latency must let
    // both ads load within this one second.
    ASSERT_EQ(Run({"--seconds", "1"}), 0) << err;
    const std::string state = State();
    const std::string identity = game::TestIdentityOf("run-test-device");
    // Searched for as one unbroken string, so the order of the fields and the lack of spaces are
    // part of what is checked.
    const std::string expected =
        "\"ads\":{\"banner\":{\"created\":true,\"loaded\":true,\"shown\":false},"
        "\"interstitial\":{\"loaded\":true,\"showing\":false,\"created\":1},"
        "\"deviceId\":\"" +
        identity +
        "\",\"testMode\":true,"
        "\"requests\":[\"SIMULATOR\",\"" +
        identity + "\"]}";
    EXPECT_NE(state.find(expected), std::string::npos) << state;
    EXPECT_EQ(CountLines(Log(), "Device ID : " + identity), 1);
    EXPECT_EQ(CountLines(Log(), "HandleInterstitialLoaded event received."), 1);
}

TEST(AdsOptionsTest, AdLatencyAndFillAreCheckedAndKept) {
    // A fill of 0 is the lowest value allowed and must not be mistaken for a missing one.
    const auto good = app::ParseOptions({"--ad-latency", "1.5", "--ad-fill", "0"});
    ASSERT_EQ(good.error, "");
    EXPECT_EQ(good.options.adLatency, 1.5);
    EXPECT_EQ(good.options.adFill, 0.0);
    const auto defaults = app::ParseOptions({});
    EXPECT_EQ(defaults.options.adFill, 1.0);
    EXPECT_GT(defaults.options.adLatency, 0.0);
    // Fill must be a number from 0 to 1, latency must be finite and not negative, and an option
    // without its value is an error too.
    for (const auto& bad : std::vector<std::vector<std::string>>{{"--ad-fill", "1.5"},
                                                                 {"--ad-fill", "-0.1"},
                                                                 {"--ad-fill", "half"},
                                                                 {"--ad-latency", "-1"},
                                                                 {"--ad-latency", "inf"},
                                                                 {"--ad-latency"}}) {
        EXPECT_NE(app::ParseOptions(bad).error, "") << bad[0];
    }
    EXPECT_NE(app::UsageText().find("--ad-fill F"), std::string::npos);
}

}  // namespace
