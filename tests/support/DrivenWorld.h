#pragma once
// A seeded world on a headless device whose input a test writes frame by frame, with the log kept
// in memory: the common ground of the test fixtures, from the bare engine's to those that play
// the real scenes as a player would. A fixture says how its world differs from the defaults
// (WorldDefaults) and adds what its room needs: the game's scenes, the ad network, widgets.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessPlatform.h"

namespace testsupport {

inline constexpr double FRAME_TIME = 1.0 / 60.0;

/// How a fixture's world is made; each field has the value most fixtures want.
struct WorldDefaults {
    uint64_t seed = 1;
    platform::HeadlessConfig device{};
    /// Background scene builds join at a fixed frame, as in every headless run of the game.
    bool deterministicJoins = true;
    /// The lowest level the log keeps (the engine's and the ads' tests read the debug lines too).
    engine::LogLevel logLevel = engine::LogLevel::Info;
};

/// The fixture base on a device of type `Device` (a headless platform, or one made from it that
/// a test watches).
template <class Device>
class DrivenWorldOn : public ::testing::Test {
  protected:
    static constexpr double DT = FRAME_TIME;

    explicit DrivenWorldOn(WorldDefaults defaults = {})
        : device(std::move(defaults.device)), world(device, log, defaults.seed) {
        memory = std::make_shared<engine::MemorySink>();
        log.AddSink(memory);
        log.SetMinLevel(defaults.logLevel);
        world.SetDeterministicJoins(defaults.deterministicJoins);
        world.SetInputFeeder([this](engine::Input& input) {
            if (feed) feed(input);
            feed = nullptr;
        });
    }

    void Frames(int count, double dt = DT) {
        for (int i = 0; i < count; ++i)
            world.Step(dt);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / DT + 0.5)); }
    /// One frame whose input `f` writes first (none without it).
    void Frame(std::function<void(engine::Input&)> f = nullptr) {
        feed = std::move(f);
        world.Step(DT);
    }
    /// Pointer down over the control in one frame; false when it is not on screen.
    bool Down(const std::string& control) {
        const auto centre = engine::UiSystem::Of(world).ControlCentre(control);
        if (!centre) return false;
        const glm::vec2 at = *centre;
        Frame([at](engine::Input& in) {
            in.SetMousePosition(at);
            in.SetMouseButton(0, true);
        });
        return true;
    }
    void Up() {
        Frame([](engine::Input& in) { in.SetMouseButton(0, false); });
    }
    int Errors() const { return memory->CountLevel(engine::LogLevel::Error); }

    Device device;
    engine::Log log;
    std::shared_ptr<engine::MemorySink> memory;
    engine::World world;
    std::function<void(engine::Input&)> feed;
};

using DrivenWorld = DrivenWorldOn<platform::HeadlessPlatform>;

}  // namespace testsupport
