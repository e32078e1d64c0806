// The command line comes from whoever starts the game. The input is split at NUL bytes into
// arguments. Beyond not crashing: a rejected line says why, and an accepted one leaves every
// option inside the range the game relies on.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (size > 0) args.push_back(current);

    const app::ParseResult result = app::ParseOptions(args);
    if (!result.error.empty()) return 0;
    const app::Options& o = result.options;
    fuzzcheck::Check(std::isfinite(o.dt) && o.dt > 0.0 && o.dt <= 1.0, "frame time in (0, 1]",
                     std::to_string(o.dt));
    fuzzcheck::Check(o.width >= 64 && o.width <= 16384 && o.height >= 64 && o.height <= 16384,
                     "window size in range");
    fuzzcheck::Check(!o.seconds || (std::isfinite(*o.seconds) && *o.seconds >= 0.0),
                     "seconds finite and >= 0");
    fuzzcheck::Check(!o.frames || (*o.frames >= 0 && *o.frames <= app::MAX_RUN_FRAMES),
                     "frames in [0, the longest run]");
    fuzzcheck::Check(
        !o.seconds || std::ceil(*o.seconds / o.dt) <= static_cast<double>(app::MAX_RUN_FRAMES),
        "seconds no longer than the longest run");
    fuzzcheck::Check(std::isfinite(o.adLatency) && o.adLatency >= 0.0, "ad latency >= 0");
    fuzzcheck::Check(std::isfinite(o.adFill) && o.adFill >= 0.0 && o.adFill <= 1.0,
                     "ad fill in [0, 1]");
    fuzzcheck::Check(o.logLevel == "debug" || o.logLevel == "info" || o.logLevel == "error",
                     "a known log level", o.logLevel);
    // Parsing is a pure function of the arguments.
    const app::ParseResult again = app::ParseOptions(args);
    fuzzcheck::Check(again.error.empty() && again.options.seed == o.seed &&
                         again.options.scene == o.scene && again.options.replay == o.replay,
                     "the same arguments parse the same");
    return 0;
}
