#pragma once
// The command line of gunsim.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The longest run the command line accepts, in frames (about 190 days at 60 a second).
inline constexpr int64_t MAX_RUN_FRAMES = 1'000'000'000;
/// The shortest frame time: below it a second is more frames than a run can get through.
inline constexpr double MIN_FRAME_SECONDS = 1e-6;

/// Exit code of a run whose asked-for output (log, state dump, picture, --help text) could not be
/// written in full; the message says which file and why.
inline constexpr int OUTPUT_FAILED_EXIT_CODE = 5;
/// A run stopped by signal N exits with 128 + N, as a shell reports a killed program.
inline constexpr int SIGNAL_EXIT_CODE_BASE = 128;

enum class Mode { Window, Headless, Offscreen };

struct Options {
    Mode mode = Mode::Window;
    bool windowed = false;
    /// Start from the default choices rather than the kept ones.
    bool fresh = false;
    int width = 1280;
    int height = 720;
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    std::string scene = "Boot";
    std::string logOut;
    std::string logLevel = "info";
    std::string stateOut;
    std::string replay;
    std::string captureDir;
    /// Where the replay's state command writes; empty: the current folder.
    std::string stateDir;
    bool developer = false;
    /// Simulated seconds from an ad request to its answer.
    double adLatency = 0.25;
    /// Share of ad requests that get an ad, 0 to 1.
    double adFill = 1.0;
    /// Random player events of a monkey run (headless), which checks the invariants every frame.
    std::optional<int64_t> monkey;
    /// The window's frame cap, frames a second (0: none beyond the display's own wait); unset:
    /// the display's refresh rate, or 60 when it does not say.
    std::optional<int> fps;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  ///< empty when the command line is valid
};

/// Parses argv (without the program name).
ParseResult ParseOptions(const std::vector<std::string>& args);
/// The --help text.
std::string UsageText();

}  // namespace app
