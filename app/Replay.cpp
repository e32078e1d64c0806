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
#include <sstream>
#include <string_view>

namespace app {

namespace {
constexpr double EPSILON = 1e-9;
// How long a click waits for its control to be drawn before the replay gives up on it.
constexpr double CONTROL_SHOWN_WAIT = 1.0;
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

// --- the checks of the words beyond their count and numbers: the error text, empty when fine ---

// A name the game does not read would pass silently and the replay would test nothing.
std::string CheckKnown(const ReplayCommand& command, const std::vector<std::string>& known) {
    if (std::find(known.begin(), known.end(), command.args[0]) != known.end()) return {};
    return "the game reads no " + command.name + " named " + Quote(command.args[0]) +
           " (it knows " + Joined(known) + ")";
}
std::string CheckKey(const ReplayCommand& command) {
    return CheckKnown(command, KeyNames());
}
std::string CheckAxis(const ReplayCommand& command) {
    return CheckKnown(command, AxisNames());
}
std::string CheckAdClose(const ReplayCommand& command) {
    return command.args[0] == "close" ? std::string() : "expected \"ad close\"";
}
// A replay may come from anyone: what it writes stays in the folders the command line named
// (--state-dir, --capture-dir).
std::string CheckFileName(const ReplayCommand& command, const char* folder) {
    if (IsSafeFileName(command.args[0])) return {};
    return Quote(command.args[0]) +
           " is not a file name: letters, digits, \"_\", \"-\" and inner dots, written inside " +
           folder;
}
std::string CheckStateFile(const ReplayCommand& command) {
    return CheckFileName(command, "--state-dir");
}
std::string CheckShotFile(const ReplayCommand& command) {
    return CheckFileName(command, "--capture-dir");
}
}  // namespace

struct ReplayPlayer::Step {
    ReplayPlayer& player;
    const ReplayCommand& command;
    engine::World& world;
    engine::Input& input;
    int64_t frame;
    /// Real time since the command began, at the start of this frame.
    double elapsed;

    const ReplayHost& Host() const { return player.host_; }
    const std::string& Arg(size_t index) const { return command.args[index]; }
    double Number(size_t index) const { return command.numbers[index]; }
    /// Ends the run with `code` and "FILE:LINE: what".
    Outcome Fail(int code, const std::string& what) {
        player.Fail(command, code, what);
        return Outcome::Pending;
    }
    /// Input to give at the start of frame `at`; `mouse` when it moves or lifts the one mouse
    /// pointer (later mouse commands wait for it).
    void Schedule(int64_t at, std::function<void(engine::Input&)> action, bool mouse = false) {
        player.scheduled_.push_back({at, std::move(action), mouse});
    }
    /// A mouse lift is due or happened in this frame.
    bool MouseBusy() const { return player.mouseBusy_; }
    int NextFinger() { return player.nextFinger_++; }
    glm::vec2 ToScreen(double x, double y) const { return player.ToScreen(world, x, y); }
    /// The frames `seconds` take at this frame's duration, at least one.
    int64_t FramesFor(double seconds) const {
        const double dt = world.UnscaledDeltaTime() > 0.0 ? world.UnscaledDeltaTime() : 1.0 / 60.0;
        return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(seconds / dt - EPSILON)));
    }
};

namespace {

using Outcome = ReplayPlayer::Outcome;
using Step = ReplayPlayer::Step;

// --- the commands' functions ---

Outcome Wait(Step& step) {
    return step.elapsed >= step.Number(0) - EPSILON ? Outcome::Continue : Outcome::Pending;
}

Outcome Until(Step& step) {
    const bool limited = step.command.args.size() > 1;
    const double limit = limited ? step.Number(1) : 60.0;
    if (step.Host().panelActive && step.Host().panelActive(step.Arg(0))) return Outcome::Continue;
    if (step.elapsed >= limit - EPSILON) {
        return step.Fail(3, "until " + step.Arg(0) + ": the panel was not shown within " +
                                (limited ? step.Arg(1) : std::string("60")) + " seconds");
    }
    return Outcome::Pending;
}

Outcome Key(Step& step) {
    const std::string key = step.Arg(0);
    step.input.PressKey(key);
    step.Schedule(step.frame + 1, [key](engine::Input& in) { in.ReleaseKey(key); });
    return Outcome::NextFrame;
}

Outcome State(Step& step) {
    std::string reason;
    if (!step.Host().writeState || !step.Host().writeState(step.Arg(0), reason)) {
        return step.Fail(OUTPUT_FAILED_EXIT_CODE, "state " + step.Arg(0) + ": " + reason);
    }
    return Outcome::Continue;
}

Outcome Axis(Step& step) {
    step.input.SetAxis(step.Arg(0), static_cast<float>(step.Number(1)));
    return Outcome::NextFrame;
}

// A finger down at the replay's point, lifted `frames` later.
Outcome Finger(Step& step, int64_t frames) {
    const int finger = step.NextFinger();
    step.input.BeginTouch(finger, step.ToScreen(step.Number(0), step.Number(1)));
    step.Schedule(step.frame + frames, [finger](engine::Input& in) { in.EndTouch(finger); });
    return Outcome::NextFrame;
}

Outcome Tap(Step& step) {
    return Finger(step, 1);
}

Outcome Touch(Step& step) {
    return Finger(step, step.FramesFor(step.Number(2)));
}

Outcome Mouse(Step& step) {
    if (step.MouseBusy()) return Outcome::Pending;
    step.input.SetMousePosition(step.ToScreen(step.Number(0), step.Number(1)));
    step.input.SetMouseButton(0, true);
    step.Schedule(
        step.frame + 1, [](engine::Input& in) { in.SetMouseButton(0, false); }, true);
    return Outcome::NextFrame;
}

// The mouse over the named control's centre, its button going down (or, for a release, up);
// false when no such control is shown (after the failure) or it is not drawn yet.
bool PointAtControl(Step& step, bool down, glm::vec2& centre) {
    if (!step.Host().controlCentre || !step.Host().controlCentre(step.Arg(0), centre)) {
        step.Fail(3, step.command.name + " " + step.Arg(0) + ": no active control of that name");
        return false;
    }
    // The player aims at what the screen shows: a control not drawn yet is waited for.
    if (step.Host().controlShown && !step.Host().controlShown(step.Arg(0))) {
        if (step.elapsed >= CONTROL_SHOWN_WAIT - EPSILON) {
            step.Fail(3, step.command.name + " " + step.Arg(0) + ": the control is not on screen");
        }
        return false;
    }
    step.input.SetMousePosition(centre);
    step.input.SetMouseButton(0, down);
    return true;
}

// A press on the named control, let go over it `frames` later.
Outcome PressFor(Step& step, int64_t frames) {
    if (step.MouseBusy()) return Outcome::Pending;
    glm::vec2 centre{0.0f};
    if (!PointAtControl(step, true, centre)) return Outcome::Pending;
    step.Schedule(
        step.frame + frames,
        [centre](engine::Input& in) {
            in.SetMousePosition(centre);
            in.SetMouseButton(0, false);
        },
        true);
    return Outcome::NextFrame;
}

Outcome Click(Step& step) {
    return PressFor(step, 1);
}

Outcome Hold(Step& step) {
    return PressFor(step, step.FramesFor(step.Number(1)));
}

Outcome Press(Step& step) {
    if (step.MouseBusy()) return Outcome::Pending;
    glm::vec2 centre{0.0f};
    return PointAtControl(step, true, centre) ? Outcome::NextFrame : Outcome::Pending;
}

Outcome Release(Step& step) {
    if (step.MouseBusy()) return Outcome::Pending;
    glm::vec2 centre{0.0f};
    return PointAtControl(step, false, centre) ? Outcome::NextFrame : Outcome::Pending;
}

Outcome Ad(Step& step) {
    if (step.Host().closeAd) step.Host().closeAd();
    return Outcome::NextFrame;
}

// A command that has the frame written to a file by the host: the host's hook, or the reason
// there is none.
Outcome WrittenByHost(Step& step,
                      const std::function<bool(const std::string&, std::string&)>& write,
                      const char* headless) {
    const std::string name = std::string(step.command.name) + " " + step.Arg(0);
    if (!write)
        return step.Fail(2, name + ": " + headless + " (run with --offscreen or in a window)");
    std::string reason;
    if (!write(step.Arg(0), reason)) return step.Fail(2, name + ": " + reason);
    return Outcome::NextFrame;
}

Outcome Shot(Step& step) {
    return WrittenByHost(step, step.Host().shot, "a headless run draws no pictures");
}

Outcome Geometry(Step& step) {
    return WrittenByHost(step, step.Host().geometry, "a headless run draws nothing");
}

Outcome Away(Step& step) {
    if (!step.Host().away) {
        return step.Fail(2,
                         "away: only the game in a window can lose the focus (not headless or "
                         "--offscreen)");
    }
    step.Host().away(step.Number(0));
    return Outcome::NextFrame;
}

// --- the table ---

struct Range {
    double low;
    double high;
};

/// The shape of a command's arguments: how many, which are numbers and in what range, and a
/// further check of the words (null for none) giving the error text, empty when they are fine.
struct Shape {
    size_t minArgs = 0;
    size_t maxArgs = 0;
    std::vector<std::pair<size_t, Range>> numeric;
    std::string (*check)(const ReplayCommand&) = nullptr;

    Shape Number(size_t index, double low, double high) && {
        numeric.push_back({index, {low, high}});
        return std::move(*this);
    }
    Shape Check(std::string (*words)(const ReplayCommand&)) && {
        check = words;
        return std::move(*this);
    }
};

Shape Args(size_t minArgs, size_t maxArgs) {
    return Shape{minArgs, maxArgs, {}, nullptr};
}

struct Command {
    std::string_view name;
    Shape shape;
    const char* usage;
    const char* help;
    Outcome (*run)(Step&);
};

constexpr double LONG = 1e9;

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"wait", Args(1, 1).Number(0, 0.0, LONG), "wait SECONDS", "lets the game run for that long",
         Wait},
        {"until", Args(1, 2).Number(1, 0.0, LONG), "until PANEL [SECONDS]",
         "waits until the panel is shown; fails after the seconds (60 unless given)", Until},
        {"click", Args(1, 1), "click CONTROL",
         "presses the control with the mouse and lets go over it in the next frame", Click},
        {"press", Args(1, 1), "press CONTROL",
         "puts the mouse button down over the control and keeps it down", Press},
        {"release", Args(1, 1), "release CONTROL", "lets the mouse button go over the control",
         Release},
        {"hold", Args(2, 2).Number(1, 0.0, LONG), "hold CONTROL SECONDS",
         "presses the control with the mouse for that long; the lines after it run meanwhile",
         Hold},
        {"key", Args(1, 1).Check(CheckKey), "key NAME", "presses the key for one frame", Key},
        {"tap", Args(2, 2).Number(0, 0.0, 1.0).Number(1, 0.0, 1.0), "tap X Y",
         "touches the screen at X, Y (0 to 1, from the top left) for one frame", Tap},
        {"touch", Args(3, 3).Number(0, 0.0, 1.0).Number(1, 0.0, 1.0).Number(2, 0.0, LONG),
         "touch X Y SECONDS", "touches the screen at X, Y for that long", Touch},
        {"mouse", Args(2, 2).Number(0, 0.0, 1.0).Number(1, 0.0, 1.0), "mouse X Y",
         "clicks the mouse at X, Y (0 to 1, from the top left)", Mouse},
        {"axis", Args(2, 2).Number(1, -1.0, 1.0).Check(CheckAxis), "axis NAME VALUE",
         "sets the named axis (-1 to 1) as the platform would", Axis},
        {"ad", Args(1, 1).Check(CheckAdClose), "ad close", "closes the interstitial on show", Ad},
        {"state", Args(1, 1).Check(CheckStateFile), "state FILE",
         "writes the state dump to FILE inside --state-dir", State},
        {"shot", Args(1, 1).Check(CheckShotFile), "shot NAME",
         "takes a picture of the frame, NAME.png inside --capture-dir", Shot},
        {"geometry", Args(1, 1).Check(CheckShotFile), "geometry NAME",
         "writes the triangles the frame hands the graphics driver, NAME.txt inside --capture-dir "
         "(the benchmarks draw them again)",
         Geometry},
        {"away", Args(1, 1).Number(0, 0.0, 3600.0), "away SECONDS",
         "the window loses the focus for that long, then has it back (the game in a window)", Away},
    };
    return commands;
}

const Command* FindCommand(std::string_view name) {
    for (const Command& command : Commands()) {
        if (command.name == name) return &command;
    }
    return nullptr;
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
        const Command* spec = FindCommand(command.name);
        if (spec == nullptr) {
            error = where + "unknown command " + Quote(command.name);
            return false;
        }
        if (command.args.size() < spec->shape.minArgs ||
            command.args.size() > spec->shape.maxArgs) {
            error = where + "expected \"" + spec->usage + "\"";
            return false;
        }
        command.numbers.assign(command.args.size(), 0.0);
        for (const auto& [index, range] : spec->shape.numeric) {
            if (index >= command.args.size()) continue;
            double value = 0.0;
            if (!ParseNumber(command.args[index], value) || value < range.low - EPSILON ||
                value > range.high + EPSILON) {
                error = where + Quote(command.args[index]) + " is not a number in " +
                        std::to_string(range.low) + " to " + std::to_string(range.high) +
                        " (expected \"" + spec->usage + "\")";
                return false;
            }
            command.numbers[index] = value;
        }
        if (spec->shape.check != nullptr) {
            if (std::string wrong = spec->shape.check(command); !wrong.empty()) {
                error = where + wrong;
                return false;
            }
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
    // Real time at the start of this frame, before its own duration.
    const double now = world.RealTime() - world.UnscaledDeltaTime();
    Step step{*this, command, world, input, world.FrameCount(), now - startedAt_};
    // The parser let through only the table's commands.
    const Command* row = FindCommand(command.name);
    return row != nullptr ? row->run(step) : Outcome::NextFrame;
}

}  // namespace app
