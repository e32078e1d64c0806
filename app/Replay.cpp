#include "app/Replay.h"

#include "app/Options.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/World.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

namespace app {

namespace {
constexpr double EPSILON = 1e-9;
// How long a click waits for its control to be drawn before the replay gives up on it.
constexpr double CONTROL_SHOWN_WAIT = 1.0;

struct CommandSpec {
    size_t minArgs;
    size_t maxArgs;
    // Which arguments are numbers: index -> allowed range.
    std::vector<std::pair<size_t, std::pair<double, double>>> numeric;
    bool supported = true;
    const char* usage;
};

const std::map<std::string, CommandSpec>& Commands() {
    static const std::map<std::string, CommandSpec> commands = {
        {"wait", {1, 1, {{0, {0.0, 1e9}}}, true, "wait SECONDS"}},
        {"until", {1, 2, {{1, {0.0, 1e9}}}, true, "until PANEL [SECONDS]"}},
        {"click", {1, 1, {}, true, "click CONTROL"}},
        {"press", {1, 1, {}, true, "press CONTROL"}},
        {"release", {1, 1, {}, true, "release CONTROL"}},
        {"hold", {2, 2, {{1, {0.0, 1e9}}}, true, "hold CONTROL SECONDS"}},
        {"key", {1, 1, {}, true, "key NAME"}},
        {"tap", {2, 2, {{0, {0.0, 1.0}}, {1, {0.0, 1.0}}}, true, "tap X Y"}},
        {"touch",
         {3, 3, {{0, {0.0, 1.0}}, {1, {0.0, 1.0}}, {2, {0.0, 1e9}}}, true, "touch X Y SECONDS"}},
        {"mouse", {2, 2, {{0, {0.0, 1.0}}, {1, {0.0, 1.0}}}, true, "mouse X Y"}},
        {"axis", {2, 2, {{1, {-1.0, 1.0}}}, true, "axis NAME VALUE"}},
        {"ad", {1, 1, {}, true, "ad close"}},
        {"state", {1, 1, {}, true, "state FILE"}},
        {"shot", {1, 1, {}, true, "shot NAME"}},
    };
    return commands;
}

// The names a `key` or `axis` command may give: those the game reads. A name it does not know
// would pass silently and the replay would test nothing.
const std::vector<std::string>& KeyNames() {
    static const std::vector<std::string> names = {"Escape", "Delete", "J",   "Left",
                                                   "Right",  "Up",     "Down"};
    return names;
}
const std::vector<std::string>& AxisNames() {
    static const std::vector<std::string> names = {"Horizontal", "Vertical"};
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// A word of the file as a message quotes it: short and printable.
std::string Quote(const std::string& word) {
    return "\"" + engine::Printable(word, 60) + "\"";
}

bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}
}  // namespace

bool IsSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name.front() == '.' || name.back() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

bool ParseReplay(const std::string& file, const std::string& text, ReplayScript& script,
                 std::string& error) {
    script.file = file;
    script.commands.clear();
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no command.
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    std::istringstream in(text.rfind(BOM, 0) == 0 ? text.substr(BOM.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = file + ":" + std::to_string(number) + ": ";
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        // Comments may run on; a command this long is no command.
        if (line.size() > MAX_REPLAY_LINE) {
            error = where + "the line is longer than " + std::to_string(MAX_REPLAY_LINE) +
                    " characters";
            return false;
        }
        std::istringstream words(line);
        ReplayCommand command;
        command.line = number;
        if (!(words >> command.name)) continue;
        for (std::string word; words >> word;)
            command.args.push_back(word);
        auto spec = Commands().find(command.name);
        if (spec == Commands().end()) {
            error = where + "unknown command " + Quote(command.name);
            return false;
        }
        if (command.args.size() < spec->second.minArgs ||
            command.args.size() > spec->second.maxArgs) {
            error = where + "expected \"" + spec->second.usage + "\"";
            return false;
        }
        if (!spec->second.supported) {
            error = where + "\"" + command.name + "\" is not yet supported";
            return false;
        }
        command.numbers.assign(command.args.size(), 0.0);
        for (const auto& [index, range] : spec->second.numeric) {
            if (index >= command.args.size()) continue;
            double value = 0.0;
            if (!ParseNumber(command.args[index], value) || value < range.first - EPSILON ||
                value > range.second + EPSILON) {
                error = where + Quote(command.args[index]) + " is not a number in " +
                        std::to_string(range.first) + " to " + std::to_string(range.second) +
                        " (expected \"" + spec->second.usage + "\")";
                return false;
            }
            command.numbers[index] = value;
        }
        const std::vector<std::string>* known = command.name == "key"    ? &KeyNames()
                                                : command.name == "axis" ? &AxisNames()
                                                                         : nullptr;
        if (known != nullptr &&
            std::find(known->begin(), known->end(), command.args[0]) == known->end()) {
            error = where + "the game reads no " + command.name + " named " +
                    Quote(command.args[0]) + " (it knows " + Joined(*known) + ")";
            return false;
        }
        if (command.name == "ad" && command.args[0] != "close") {
            error = where + "expected \"ad close\"";
            return false;
        }
        // A replay may come from anyone: what it writes stays in the folders the command line
        // named (--state-dir, --capture-dir).
        if ((command.name == "state" || command.name == "shot") &&
            !IsSafeFileName(command.args[0])) {
            error = where + Quote(command.args[0]) +
                    " is not a file name: letters, digits, \"_\", \"-\" and inner dots, " +
                    (command.name == "state" ? "written inside --state-dir"
                                             : "written inside --capture-dir");
            return false;
        }
        script.commands.push_back(std::move(command));
    }
    return true;
}

bool LoadReplay(const std::string& file, ReplayScript& script, std::string& error) {
    // The system's own calls, not a stream: a stream opens a folder too, or stops at a failed
    // read, and the run would then play an empty or shortened script as if all were well.
    auto failed = [&] {
        error = file + ":0: cannot be read: " + std::strerror(errno);
        return false;
    };
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed();
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const bool result = failed();
            ::close(fd);
            return result;
        }
        text.append(buffer, static_cast<size_t>(n));
        // A device or an endless pipe would be read until memory ran out.
        if (text.size() > MAX_REPLAY_BYTES) {
            ::close(fd);
            error = file + ":0: is larger than " + std::to_string(MAX_REPLAY_BYTES) +
                    " bytes, more than any replay";
            return false;
        }
    }
    ::close(fd);
    return ParseReplay(file, text, script, error);
}

void ReplayPlayer::Fail(const ReplayCommand& command, int code, const std::string& what) {
    failureCode_ = code;
    failure_ =
        script_.file + ":" + std::to_string(command.line) + ": " + engine::Printable(what, 300);
    next_ = script_.commands.size();
}

glm::vec2 ReplayPlayer::ToScreen(engine::World& world, double x, double y) const {
    // Replay coordinates have their origin top left; the screen's is bottom left.
    const auto w = static_cast<double>(world.GetPlatform().ScreenWidth());
    const auto h = static_cast<double>(world.GetPlatform().ScreenHeight());
    return glm::vec2(static_cast<float>(x * w), static_cast<float>((1.0 - y) * h));
}

void ReplayPlayer::FrameStart(engine::World& world, engine::Input& input) {
    // Nothing of the script runs after the game asked to quit.
    if (world.GetPlatform().QuitRequested()) return;
    const int64_t frame = world.FrameCount();
    mouseBusy_ = false;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->mouse) mouseBusy_ = true;
        if (it->frame <= frame) {
            it->action(input);
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    holding_ = !scheduled_.empty();
    while (failureCode_ == 0 && next_ < script_.commands.size()) {
        const ReplayCommand& command = script_.commands[next_];
        if (!started_) {
            started_ = true;
            startedAt_ = world.RealTime() - world.UnscaledDeltaTime();
        }
        const Outcome outcome = Run(command, world, input);
        if (outcome == Outcome::Pending) break;
        started_ = false;
        ++next_;
        if (outcome == Outcome::NextFrame) break;
    }
    holding_ = !scheduled_.empty();
}

ReplayPlayer::Outcome ReplayPlayer::Run(const ReplayCommand& command, engine::World& world,
                                        engine::Input& input) {
    const int64_t frame = world.FrameCount();
    // Real time at the start of this frame, before its own duration.
    const double now = world.RealTime() - world.UnscaledDeltaTime();
    const double elapsed = now - startedAt_;
    const std::string& name = command.name;

    if (name == "wait") {
        return elapsed >= command.numbers[0] - EPSILON ? Outcome::Continue : Outcome::Pending;
    }
    if (name == "until") {
        const double limit = command.args.size() > 1 ? command.numbers[1] : 60.0;
        if (host_.panelActive && host_.panelActive(command.args[0])) return Outcome::Continue;
        if (elapsed >= limit - EPSILON) {
            Fail(command, 3,
                 "until " + command.args[0] + ": the panel was not shown within " +
                     (command.args.size() > 1 ? command.args[1] : std::string("60")) + " seconds");
            return Outcome::Pending;
        }
        return Outcome::Pending;
    }
    if (name == "key") {
        input.PressKey(command.args[0]);
        const std::string key = command.args[0];
        scheduled_.push_back({frame + 1, [key](engine::Input& in) { in.ReleaseKey(key); }});
        return Outcome::NextFrame;
    }
    if (name == "state") {
        std::string reason;
        if (!host_.writeState || !host_.writeState(command.args[0], reason)) {
            Fail(command, OUTPUT_FAILED_EXIT_CODE, "state " + command.args[0] + ": " + reason);
            return Outcome::Pending;
        }
        return Outcome::Continue;
    }
    if (name == "axis") {
        input.SetAxis(command.args[0], static_cast<float>(command.numbers[1]));
        return Outcome::NextFrame;
    }
    if (name == "tap" || name == "touch") {
        const int finger = nextFinger_++;
        input.BeginTouch(finger, ToScreen(world, command.numbers[0], command.numbers[1]));
        if (name == "tap") {
            scheduled_.push_back({frame + 1, [finger](engine::Input& in) { in.EndTouch(finger); }});
            return Outcome::NextFrame;
        }
        // A held touch: end it once its time has passed, then go on.
        const double seconds = command.numbers[2];
        const double dt = world.UnscaledDeltaTime() > 0.0 ? world.UnscaledDeltaTime() : 1.0 / 60.0;
        const auto frames = static_cast<int64_t>(std::ceil(seconds / dt - EPSILON));
        scheduled_.push_back({frame + std::max<int64_t>(1, frames),
                              [finger](engine::Input& in) { in.EndTouch(finger); }});
        return Outcome::NextFrame;
    }
    if (name == "mouse") {
        if (mouseBusy_) return Outcome::Pending;
        input.SetMousePosition(ToScreen(world, command.numbers[0], command.numbers[1]));
        input.SetMouseButton(0, true);
        scheduled_.push_back(
            {frame + 1, [](engine::Input& in) { in.SetMouseButton(0, false); }, true});
        return Outcome::NextFrame;
    }
    if (name == "click" || name == "press" || name == "release" || name == "hold") {
        if (mouseBusy_) return Outcome::Pending;
        glm::vec2 centre{0.0f};
        if (!host_.controlCentre || !host_.controlCentre(command.args[0], centre)) {
            Fail(command, 3, name + " " + command.args[0] + ": no active control of that name");
            return Outcome::Pending;
        }
        // The player aims at what the screen shows: a control not drawn yet is waited for.
        if (host_.controlShown && !host_.controlShown(command.args[0])) {
            if (elapsed >= CONTROL_SHOWN_WAIT - EPSILON) {
                Fail(command, 3, name + " " + command.args[0] + ": the control is not on screen");
            }
            return Outcome::Pending;
        }
        if (name == "release") {
            input.SetMousePosition(centre);
            input.SetMouseButton(0, false);
            return Outcome::NextFrame;
        }
        input.SetMousePosition(centre);
        input.SetMouseButton(0, true);
        if (name == "press") return Outcome::NextFrame;
        const double dt = world.UnscaledDeltaTime() > 0.0 ? world.UnscaledDeltaTime() : 1.0 / 60.0;
        const int64_t frames =
            name == "click"
                ? 1
                : std::max<int64_t>(
                      1, static_cast<int64_t>(std::ceil(command.numbers[1] / dt - EPSILON)));
        scheduled_.push_back({frame + frames,
                              [centre](engine::Input& in) {
                                  in.SetMousePosition(centre);
                                  in.SetMouseButton(0, false);
                              },
                              true});
        return Outcome::NextFrame;
    }
    if (name == "ad") {
        if (host_.closeAd) host_.closeAd();
        return Outcome::NextFrame;
    }
    if (name == "shot") {
        std::string reason;
        if (!host_.shot) {
            Fail(command, 2,
                 "shot " + command.args[0] +
                     ": a headless run draws no pictures (run with --offscreen or in a window)");
            return Outcome::Pending;
        }
        if (!host_.shot(command.args[0], reason)) {
            Fail(command, 2, "shot " + command.args[0] + ": " + reason);
            return Outcome::Pending;
        }
        return Outcome::NextFrame;
    }
    return Outcome::NextFrame;
}

}  // namespace app
