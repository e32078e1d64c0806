// An hour of game time headless: gun picks, single shots, held semi-automatic fire, the minigun,
// gun switches, reloads, the way back by key and by control, interstitials closed, over and over,
// with the invariants checked every frame. The figures at the end must be those of five minutes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed blocks back (256 MB by default) to catch late uses: the peak would
// measure that hold. A small one keeps the figure about the game's own memory.
constexpr long HELD_BACK_KB = 16 * 1024;
#else
constexpr long HELD_BACK_KB = 0;
#endif

// One round of play, about twenty seconds; it ends where it starts, on the selection screen.
constexpr const char* ROUND = R"(click Weapon1
wait 1
click FireButton
wait 1
click ReloadButton
wait 3
click NextGunButton
wait 0.5
click FireButton
wait 0.5
click NextGunButton
wait 0.5
click SingleSemiButton
wait 0.3
hold FireButton 4
wait 0.5
click ReloadButton
wait 2
click SingleSemiButton
wait 0.3
click FireButton
wait 1
click PreviousGunButton
wait 0.5
key Escape
wait 0.3
ad close
wait 0.2
click Weapon11
wait 1
hold FireButton 2
wait 0.3
click BackButton
wait 0.3
ad close
wait 0.5
)";

struct Soak {
    int exitCode = -1;
    long maxRssKb = 0;
    std::string err;
};

// The game with its peak memory: wait4 gives the child's own ru_maxrss.
Soak RunSoak(const std::string& dir, const std::string& seconds) {
    const std::string replay = dir + "/soak.replay";
    std::string text = "until MainMenuPanel 30\nclick WeaponaryButton\nuntil SelectWeaponPanel 2\n";
    // More rounds than the hour holds: the time limit ends the run.
    for (int k = 0; k < 400; ++k)
        text += ROUND;
    testsupport::WriteText(replay, text);
    const std::string errPath = dir + "/err-" + seconds + ".txt";
    std::vector<std::string> args = {testsupport::GameBinary(),
                                     "--headless",
                                     "--replay",
                                     replay,
                                     "--monkey",
                                     "0",
                                     "--seconds",
                                     seconds};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (HELD_BACK_KB > 0) {
        const char* given = std::getenv("ASAN_OPTIONS");
        std::string options = given != nullptr ? given : "";
        if (options.find("quarantine_size_mb") == std::string::npos) {
            options += (options.empty() ? "" : ":") + std::string("quarantine_size_mb=") +
                       std::to_string(HELD_BACK_KB / 1024);
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        }
    }
    Soak soak;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        if (err < 0 || null < 0) ::_exit(127);
        ::dup2(err, STDERR_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0) return soak;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return soak;
    if (WIFEXITED(status)) soak.exitCode = WEXITSTATUS(status);
    soak.maxRssKb = usage.ru_maxrss;
    soak.err = testsupport::ReadText(errPath);
    return soak;
}

/// "N objects at the end (peak P)" of the monkey's summary line.
bool Objects(const std::string& err, long& end, long& peak) {
    const size_t at = err.find(" frames, ");
    if (at == std::string::npos) return false;
    return std::sscanf(err.c_str() + at, " frames, %ld objects at the end (peak %ld)", &end,
                       &peak) == 2;
}

TEST(Soak, AnHourOfPlayEndsWithTheMemoryAndObjectsOfFiveMinutes) {
    const std::string dir = testsupport::FreshFolder("soak");
    ::setenv("GUNSIM_DATA_DIR", (dir + "/data").c_str(), 1);
    const Soak short_ = RunSoak(dir, "300");
    const Soak hour = RunSoak(dir, "3600");
    ASSERT_EQ(short_.exitCode, 0) << short_.err;
    ASSERT_EQ(hour.exitCode, 0) << hour.err;
    EXPECT_NE(hour.err.find("monkey: 0 events, 216000 frames"), std::string::npos) << hour.err;
    long shortEnd = 0;
    long shortPeak = 0;
    long hourEnd = 0;
    long hourPeak = 0;
    ASSERT_TRUE(Objects(short_.err, shortEnd, shortPeak)) << short_.err;
    ASSERT_TRUE(Objects(hour.err, hourEnd, hourPeak)) << hour.err;
    std::printf("soak:  5 min: %ld objects at the end, peak %ld, max RSS %ld KiB\n", shortEnd,
                shortPeak, short_.maxRssKb);
    std::printf("soak: 60 min: %ld objects at the end, peak %ld, max RSS %ld KiB\n", hourEnd,
                hourPeak, hour.maxRssKb);
    // Flat: five more minutes of play would not add to the peak, and a round's leftovers are
    // gone within it. A leak of one object a shot would add thousands over the hour.
    EXPECT_LE(hourPeak, shortPeak + 50);
    EXPECT_LE(hourEnd, shortPeak);
    // Memory: the hour may not grow past the five minutes by more than allocator slack (a leak
    // of a few hundred bytes a shot would be megabytes over some 20,000 shots).
    EXPECT_GT(hour.maxRssKb, 0);
    EXPECT_LE(hour.maxRssKb, short_.maxRssKb + 4096 + HELD_BACK_KB);
}

}  // namespace
