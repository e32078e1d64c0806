// The desktop's URL opener: the URL goes to the opener as one argument of an argument vector.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/UrlOpener.h"

namespace {

namespace fs = std::filesystem;

TEST(UrlOpenerTest, SchemesTheDesktopOpens) {
    const struct {
        const char* url;
        const char* scheme;
        bool opens;
    } cases[] = {
        {"https://example.com", "https", true},
        {"HTTP://example.com", "http", true},
        {"mailto:a@example.com", "mailto", true},
        {"market://search?q=x", "market", false},
        {"itms-apps://x", "itms-apps", false},
        {"file:///etc/passwd", "file", false},
        {"no scheme here", "", false},
        {":nothing", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::UrlScheme(c.url), c.scheme) << c.url;
        EXPECT_EQ(platform::DesktopCanOpen(c.url), c.opens) << c.url;
    }
}

TEST(UrlOpenerTest, AHostileUrlReachesTheOpenerAsOneArgumentUnchanged) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const fs::path dir =
        fs::temp_directory_path() / ("gunsim-opener-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "opener";
    const fs::path out = dir / "args";
    const fs::path canary = dir / "pwned";
    {
        // The inner block closes the stream before the script is run; Linux can refuse to execute
        // a file that is still open for writing.
        std::ofstream s(script);
        // Writes how many arguments it got, then each one between markers.
        s << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '"
          << out.string() << ".tmp' && mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);

    // A shell parsing this text would run touch and create the canary file, so the missing canary
    // shows that no shell read it.
    const std::string url = "market://search?q=Bob's \"Guns\"; touch " + canary.string() +
                            " $(touch " + canary.string() + ") `touch " + canary.string() + "` & |";
    std::string error;
    ASSERT_TRUE(platform::SpawnUrlOpener(script.string(), url, error)) << error;
    // The opener runs on its own, so the test polls for up to 200 x 10 ms = 2 s. The script
    // renames a finished file into place, so once the name exists the contents are complete.
    for (int i = 0; i < 200 && !fs::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // If the file never appeared, the text stays empty and the comparison below fails.
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n[" + url + "]\n");
    EXPECT_FALSE(fs::exists(canary));
    // The program name comes first and the URL follows as a single element, with no quoting added.
    EXPECT_EQ(platform::OpenerArguments("xdg-open", url),
              (std::vector<std::string>{"xdg-open", url}));
    fs::remove_all(dir);
}

// A program that cannot be started has to be reported through the return value and the error text.
TEST(UrlOpenerTest, AMissingOpenerIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(
        platform::SpawnUrlOpener("/nonexistent/gunsim-opener", "https://example.com", error));
    EXPECT_NE(error.find("cannot start"), std::string::npos);
}

}  // namespace
