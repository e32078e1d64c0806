#pragma once
// Replay files: one command a line, "#" starts a comment. The player runs them in order from the
// start of each frame; each command acts at the start of the frame after the one before it ends.
// A command is one row of the table in Replay.cpp: its name, the shape of its arguments, its
// usage and help text, and the function that runs it. A new command is a new row.

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Input;
class World;
}  // namespace engine

namespace app {

struct ReplayCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
    std::vector<double> numbers;  ///< the numeric arguments, parsed
};

struct ReplayScript {
    std::string file;
    std::vector<ReplayCommand> commands;
};

/// The largest replay file and the longest line read: a replay is a page of commands, and a
/// device or a runaway file must not be read until memory runs out.
inline constexpr size_t MAX_REPLAY_BYTES = 4u << 20;
inline constexpr size_t MAX_REPLAY_LINE = 4096;

/// True for a name a replay may give to a file it writes (`state`, `shot`): letters, digits, "_",
/// "-" and inner dots, at most 100 characters, so it stays inside the folder the command line
/// named.
bool IsSafeFileName(const std::string& name);

/// Parses replay text; false with "FILE:LINE: what is wrong" in `error`.
bool ParseReplay(const std::string& file, const std::string& text, ReplayScript& script,
                 std::string& error);
/// Reads and parses a replay file.
bool LoadReplay(const std::string& file, ReplayScript& script, std::string& error);

/// What the player needs from the game around it.
struct ReplayHost {
    /// A panel of that name (a child of "Canvas" or "BackCanvas") is active.
    std::function<bool(const std::string&)> panelActive;
    /// Writes the state JSON to a path; false with a reason.
    std::function<bool(const std::string&, std::string&)> writeState;
    /// The screen position (pixels, origin bottom left) of the active control of that name.
    std::function<bool(const std::string&, glm::vec2&)> controlCentre;
    /// The control of that name was in the last frame drawn: what the player can aim at. Until a
    /// scene's first frame is drawn its layout is not settled (the banner's band is reserved by
    /// the scene's own start), so a control that was never drawn is not yet where it will be.
    std::function<bool(const std::string&)> controlShown;
    /// The player closes the interstitial on show.
    std::function<void()> closeAd;
    /// Takes a picture of this frame under the capture folder.
    std::function<bool(const std::string&, std::string&)> shot;
    /// Writes this frame's triangles, as handed to the driver, under the capture folder.
    std::function<bool(const std::string&, std::string&)> geometry;
    /// The window loses the focus for that many seconds of real time, as when the player turns
    /// to another program; empty where there is no window to leave.
    std::function<void(double)> away;
};

class ReplayPlayer {
  public:
    ReplayPlayer(ReplayScript script, ReplayHost host)
        : script_(std::move(script)), host_(std::move(host)) {}

    /// The world's input feeder: runs due commands at the start of a frame.
    void FrameStart(engine::World& world, engine::Input& input);
    /// Every command has run and its frame is over.
    bool Finished() const { return next_ >= script_.commands.size() && !holding_; }
    /// 0 while all is well; else the exit code (3) with the message in Failure().
    int FailureCode() const { return failureCode_; }
    const std::string& Failure() const { return failure_; }

    /// What a command did in this frame: not done yet (asked again next frame), done with the
    /// next command in the next frame, or done with the next command in this one.
    enum class Outcome { Pending, NextFrame, Continue };
    /// What a command's function works with: the command, this frame, the player's schedule of
    /// input to come. Defined beside the command table in Replay.cpp.
    struct Step;

  private:
    Outcome Run(const ReplayCommand& command, engine::World& world, engine::Input& input);
    void Fail(const ReplayCommand& command, int code, const std::string& what);
    glm::vec2 ToScreen(engine::World& world, double x, double y) const;

    struct Scheduled {
        int64_t frame;
        std::function<void(engine::Input&)> action;
        /// Moves or lifts the one mouse pointer: later mouse commands wait for it.
        bool mouse = false;
    };

    ReplayScript script_;
    ReplayHost host_;
    size_t next_ = 0;
    bool started_ = false;  // the current command has begun
    bool holding_ = false;  // scheduled input (a release) is still to come
    double startedAt_ = 0.0;
    std::vector<Scheduled> scheduled_;
    int failureCode_ = 0;
    std::string failure_;
    int nextFinger_ = 0;
    // A mouse lift is due or happened in this frame; a new mouse command then waits a frame, so
    // that the lift is seen where it was meant (the UI reads one pointer position a frame).
    bool mouseBusy_ = false;
};

}  // namespace app
