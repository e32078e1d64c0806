/*
 * Turns the command line into an Options value or one error message, and holds the help text.
 * ParseOptions walks the arguments once and looks each name up in two tables, one for options that
 * need a value and one for plain flags. Each entry writes straight into the result's options, and
 * a value's entry returns an empty string when it accepts the text. The first error ends the walk
 * with the earlier settings already stored, so a caller must look at the error before using the
 * options. The length of a run is checked after the walk, because it depends on two options that
 * may come in either order.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "engine/Json.h"
#include "engine/Log.h"

namespace app {

namespace {
// The whole text must be a number: empty text, "1x" and a leading space or plus sign fail. The
// finite test is needed because from_chars also accepts "inf" and "nan". The output may have been
// written even when the result is false, as "1x" stores 1.
bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// Numbers are written in one place, the JSON writer's, for every platform's library.
std::string NumberText(double value) {
    engine::JsonWriter json;
    json.Number(value);
    return json.Text();
}

// A value as an error message quotes it: a short, printable prefix.
std::string Quoted(const std::string& text) {
    // Keeps a very long argument, or one with control characters, from spoiling the message.
    return engine::Printable(text, 60);
}

// Refuses trailing characters, so "12.5" and "12x" fail, and a number too large for T fails
// instead of wrapping. A minus sign parses only when T is signed, which is why callers with signed
// targets test for negative values themselves.
template <class T>
bool ParseInteger(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

// The limits and defaults here are written out by hand. A change to an option's range or name in
// ParseOptions must be made here as well.
std::string UsageText() {
    return "Usage: gunsim [OPTION]...\n"
           "A gun simulator: the game in a window, or headless for tests and demos.\n"
           "\n"
           "  (no mode)            the game in a window, full screen\n"
           "  --headless           no window; fixed frame time, seeded, repeatable\n"
           "  --offscreen          the real renderer without a display\n"
           "  --windowed           a window instead of full screen\n"
           "  --fresh              start from the default choices, as on a first start\n"
           "  --size WxH           window size (default 1280x720)\n"
           "  --dt S               fixed frame time in seconds, 0.000001 to 1 (default 1/60)\n"
           "  --seed N             seed of the random source (default 1)\n"
           "  --seconds S          stop after S seconds of real time\n"
           "  --frames N           stop after N frames (a run is at most 1000000000 frames)\n"
           "  --scene NAME         start scene: Boot (default: splash, loading, menus),\n"
           "                       GamePlay (the menus at once), AdsDemo (the ad components)\n"
           "  --replay FILE        play the commands of FILE as input\n"
           "  --log-out FILE|-     write the log (FRAME<TAB>LEVEL<TAB>TEXT)\n"
           "  --log-level LEVEL    debug, info (default) or error\n"
           "  --state-out FILE|-   write the game state as JSON at exit\n"
           "  --capture-dir DIR    where the replay's shot and geometry commands write\n"
           "  --state-dir DIR      where the replay's state command writes (default: here)\n"
           "  --developer          add the developer keys to the gameplay scene\n"
           "  --ad-latency S       seconds from an ad request to its answer (default 0.25)\n"
           "  --ad-fill F          share of ad requests that get an ad, 0 to 1 (default 1)\n"
           "  --monkey N           N random player events, invariants checked every frame\n"
           "                       (exit 4 at the first broken one)\n"
           "  --fps N              the window's frame cap (default: the display's rate, or 60;\n"
           "                       0: none)\n"
           "  --help, --version\n"
           "\n"
           "Exit status:\n"
           "  0  done (the window closed, the replay or the run's length ended)\n"
           "  2  a bad command line or replay file\n"
           "  3  a replay's until timed out or it named a control that is not on screen\n"
           "  4  a monkey run found a broken invariant\n"
           "  5  an output (log, state, picture, this text) could not be written whole\n"
           "  6  no display for the window: try --offscreen\n"
           "  7  no window or OpenGL 3.3 context could be had\n"
           "  128+N  stopped by signal N\n"
           "\n"
           "Files:\n"
           "  The game in a window keeps the player's choices (vibration, casing noise, full\n"
           "  screen) in $XDG_CONFIG_HOME/gunsim/choices.txt (default ~/.config/gunsim), its\n"
           "  settings store (volume, mute) beside them in settings.txt, and writes its last\n"
           "  run's log to $XDG_STATE_HOME/gunsim/last.log (default ~/.local/state/gunsim).\n"
           "  The device identifier is kept in $XDG_DATA_HOME/gunsim (default\n"
           "  ~/.local/share/gunsim; $GUNSIM_DATA_DIR overrides it), in every mode.\n"
           "  Headless and offscreen runs keep no choices and write no last.log.\n";
}

// Options apply from left to right, so a repeated one keeps its last value. Asking for help does
// not stop the walk: a bad argument after it is still an error.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    using Setter = std::function<std::string(const std::string&)>;
    // The entries capture the options by reference and are used only within this call. To add an
    // option that takes a value, add an entry that returns an empty string on success and a full
    // message otherwise.
    const std::map<std::string, Setter> valued = {
        {"--dt",
         [&](const std::string& v) -> std::string {
             // The lower bound also keeps the frame time above zero, which the division at the end
             // of this function relies on.
             if (!ParseDouble(v, o.dt) || o.dt < MIN_FRAME_SECONDS || o.dt > 1.0) {
                 return "--dt wants a frame time in seconds from 0.000001 to 1, not \"" +
                        Quoted(v) + "\"";
             }
             return {};
         }},
        {"--seed",
         [&](const std::string& v) -> std::string {
             if (!ParseInteger(v, o.seed))
                 return "--seed wants a whole number, not \"" + Quoted(v) + "\"";
             return {};
         }},
        {"--seconds",
         [&](const std::string& v) -> std::string {
             // Parsed into a local first, so that the option is set only by a good value. Being
             // set is what turns on the length check at the end, and 0 is a real length, different
             // from no limit given.
             double s = 0.0;
             if (!ParseDouble(v, s) || s < 0.0)
                 return "--seconds wants a number >= 0, not \"" + Quoted(v) + "\"";
             o.seconds = s;
             return {};
         }},
        {"--frames",
         [&](const std::string& v) -> std::string {
             int64_t n = 0;
             // Zero is allowed, and so is the maximum itself. The same maximum bounds a run given
             // in seconds.
             if (!ParseInteger(v, n) || n < 0 || n > MAX_RUN_FRAMES)
                 return "--frames wants a whole number from 0 to " +
                        std::to_string(MAX_RUN_FRAMES) + ", not \"" + Quoted(v) + "\"";
             o.frames = n;
             return {};
         }},
        {"--monkey",
         [&](const std::string& v) -> std::string {
             int64_t n = 0;
             if (!ParseInteger(v, n) || n < 0)
                 return "--monkey wants a number of events >= 0, not \"" + Quoted(v) + "\"";
             o.monkey = n;
             return {};
         }},
        {"--fps",
         [&](const std::string& v) -> std::string {
             int n = 0;
             // Zero is a setting of its own here, no cap, and so must not be refused or taken for
             // a missing value.
             if (!ParseInteger(v, n) || n < 0 || n > 1000)
                 return "--fps wants frames a second from 0 (no cap) to 1000, not \"" + Quoted(v) +
                        "\"";
             o.fps = n;
             return {};
         }},
        {"--size",
         [&](const std::string& v) -> std::string {
             const size_t x = v.find('x');
             int w = 0;
             int h = 0;
             // The tests run in order: without an "x" the second substr would start over at the
             // beginning of the text. For "1280x720" the split is at 4, giving 1280 and 720. In
             // "1280x720x2" the second part is "720x2", which is not a whole number and is
             // refused. Each side may be 64 to 16384.
             if (x == std::string::npos || !ParseInteger(v.substr(0, x), w) ||
                 !ParseInteger(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                 return "--size wants WIDTHxHEIGHT such as 1280x720, not \"" + Quoted(v) + "\"";
             }
             o.width = w;
             o.height = h;
             return {};
         }},
        {"--scene",
         [&](const std::string& v) {
             // Stored as given, with no check of the name at this point. The file and directory
             // options below do the same, so "-" reaches them as plain text.
             o.scene = v;
             return std::string();
         }},
        {"--log-out",
         [&](const std::string& v) {
             o.logOut = v;
             return std::string();
         }},
        {"--log-level",
         [&](const std::string& v) -> std::string {
             // Compared exactly, so "Info" is refused.
             if (v != "debug" && v != "info" && v != "error") {
                 return "--log-level wants debug, info or error, not \"" + Quoted(v) + "\"";
             }
             o.logLevel = v;
             return {};
         }},
        {"--state-out",
         [&](const std::string& v) {
             o.stateOut = v;
             return std::string();
         }},
        {"--replay",
         [&](const std::string& v) {
             o.replay = v;
             return std::string();
         }},
        {"--capture-dir",
         [&](const std::string& v) {
             o.captureDir = v;
             return std::string();
         }},
        {"--state-dir",
         [&](const std::string& v) {
             o.stateDir = v;
             return std::string();
         }},
        {"--ad-latency",
         [&](const std::string& v) -> std::string {
             // There is no upper limit, but an infinite latency is refused because ParseDouble
             // accepts only finite numbers.
             if (!ParseDouble(v, o.adLatency) || o.adLatency < 0.0) {
                 return "--ad-latency wants a number of seconds >= 0, not \"" + Quoted(v) + "\"";
             }
             return {};
         }},
        {"--ad-fill",
         [&](const std::string& v) -> std::string {
             // Both ends are valid: 0 means no request gets an ad, 1 means each one does.
             if (!ParseDouble(v, o.adFill) || o.adFill < 0.0 || o.adFill > 1.0) {
                 return "--ad-fill wants a share between 0 and 1, not \"" + Quoted(v) + "\"";
             }
             return {};
         }},
    };
    // These take no value, and the walk refuses one written with "=". The two mode flags set the
    // same field, so the later of them wins.
    const std::map<std::string, std::function<void()>> flags = {
        {"--headless", [&] { o.mode = Mode::Headless; }},
        {"--offscreen", [&] { o.mode = Mode::Offscreen; }},
        {"--windowed", [&] { o.windowed = true; }},
        {"--fresh", [&] { o.fresh = true; }},
        {"--developer", [&] { o.developer = true; }},
        {"--help", [&] { o.help = true; }},
        {"-h", [&] { o.help = true; }},
        {"--version", [&] { o.version = true; }},
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is refused as well. It still works as a value, as in "--log-out -", because
        // the value is taken further down and never reaches this test.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // The game takes no file or word of its own on the command line.
            result.error = "unexpected argument \"" + Quoted(arg) + "\"";
            return result;
        }
        // Accepted, but anything that follows it is then refused as unexpected.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value" is "--name value"; the value may hold "=" itself.
        const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        // Only names with two dashes are split, at the first "=": "--replay=a=b" gives "--replay"
        // and "a=b", while "-h=1" stays whole and ends up as an unknown option.
        const std::string name = equals == std::string::npos ? arg : arg.substr(0, equals);
        if (auto f = flags.find(name); f != flags.end()) {
            if (equals != std::string::npos) {
                result.error = name + " takes no value";
                return result;
            }
            f->second();
            continue;
        }
        auto v = valued.find(name);
        if (v == valued.end()) {
            result.error = "unknown option \"" + Quoted(name) + "\"";
            return result;
        }
        std::string value;
        // A value after "=" is used even when it is empty, and the option's own check decides on
        // it. It does not fall through to the next argument.
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Steps past the value so that the loop does not read it as an option. The next
            // argument is taken whatever it looks like, so "--dt -1" reaches the range check and
            // gets its message.
            value = args[++i];
        } else {
            result.error = name + " wants a value";
            return result;
        }
        // The message doubles as the status: an empty one means the value was stored and the walk
        // goes on.
        result.error = v->second(value);
        if (!result.error.empty()) return result;
    }
    // In frames, where a run counts, not in seconds: a run too long to finish is refused here
    // rather than wrapped around to nothing.
    if (o.seconds && std::ceil(*o.seconds / o.dt) > static_cast<double>(MAX_RUN_FRAMES)) {
        result.error = "--seconds " + Quoted(NumberText(*o.seconds)) + " at --dt " +
                       Quoted(NumberText(o.dt)) + " is more than " +
                       std::to_string(MAX_RUN_FRAMES) + " frames";
        return result;
    }
    return result;
}

}  // namespace app
