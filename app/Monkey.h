#pragma once
// The monkey: a headless run driven by random player input (taps, clicks and holds anywhere and on
// the controls shown, the keys the game knows, joystick movements, closing ads), with the game's
// invariants checked after every frame. Its randomness is its own seeded generator and it never
// reads a clock, so a seed names one run, repeatable event for event.

#include "engine/Log.h"
#include "engine/Random.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Input;
class World;
}  // namespace engine

namespace app {

/// More scene objects than this is a leak. The gameplay scene holds some 215; an hour of fire peaks
/// near 420, because all that a shot leaves (effects, bullet, hole, casing) ends within seconds.
/// The bound leaves room for the fastest fire of any gun, while anything a shot leaves for good
/// crosses it within minutes of play.
constexpr size_t MONKEY_MAX_OBJECTS = 5000;

/// Collects the error lines of the log that a normal run never writes. Safe from any thread (the ad
/// network writes from its own).
class ErrorWatch : public engine::LogSink {
  public:
    void Write(const engine::LogLine& line) override;
    /// The lines collected since the last call.
    std::vector<engine::LogLine> Take();
    /// Error lines a player's own actions may cause in a sound game: a store link the desktop
    /// cannot open. Everything else (a lookup that found nothing, a bad binding) is a fault.
    static bool Allowed(std::string_view text);

  private:
    std::mutex mutex_;
    std::vector<engine::LogLine> lines_;
};

/// True for the dispatcher's lookup of a pressed control that its panel took away during the two
/// frames of the press's feedback (back-navigation right after a press): the game logs the press
/// it could not finish, which the player caused, not a fault.
bool ControlWentAway(const engine::World& world, std::string_view text);

/// The first broken invariant of the world, empty when all hold: one gun of the rack active, every
/// started gun's rounds within its magazine, the lit round icons matching the current gun's rounds
/// while the heads-up display shows, the object count under `maxObjects`, time scale 0 or 1.
std::string BrokenInvariant(const engine::World& world, size_t maxObjects = MONKEY_MAX_OBJECTS);

class Monkey {
  public:
    /// `events` random player events, drawn from `seed`.
    Monkey(uint64_t seed, int64_t events);

    /// The world's input feeder: due releases, then at most one new event.
    void FrameStart(engine::World& world, engine::Input& input);
    /// Checks the invariants and the log after a frame; the first broken one, with its frame.
    std::string AfterFrame(const engine::World& world, ErrorWatch& errors);
    /// Every event has been given, every press has ended, and the game has had time to settle.
    bool Finished() const;

    /// One line: events, frames, objects now and at the peak, presses cut short (ControlWentAway).
    std::string Summary(const engine::World& world) const;

  private:
    struct Scheduled {
        int64_t frame;
        std::function<void(engine::Input&)> action;
    };
    void NextEvent(engine::World& world, engine::Input& input, int64_t frame);
    /// A pointer goes down at `point` and lifts after `frames` (touch or mouse); an ad on screen
    /// takes it instead, as it does on a phone.
    void Pointer(engine::World& world, engine::Input& input, int64_t frame, glm::vec2 point,
                 int64_t frames, bool mouse);
    void Drag(engine::World& world, engine::Input& input, int64_t frame, glm::vec2 from,
              glm::vec2 to, int64_t frames);
    void Key(engine::World& world, engine::Input& input, int64_t frame, const std::string& key,
             int64_t frames);
    std::optional<glm::vec2> RandomControl(engine::World& world);
    glm::vec2 RandomPoint(engine::World& world);
    int64_t HoldFrames(double maxSeconds);
    void After(int64_t frame, std::function<void(engine::Input&)> action);

    engine::Random random_;
    int64_t total_;
    int64_t done_ = 0;
    int64_t nextEventFrame_ = 0;
    int64_t lastEventFrame_ = 0;
    int64_t lastFrame_ = 0;
    int64_t mouseFreeFrame_ = 0;
    int nextFinger_ = 0;
    std::vector<Scheduled> scheduled_;
    size_t peakObjects_ = 0;
    int cutPresses_ = 0;
};

}  // namespace app
