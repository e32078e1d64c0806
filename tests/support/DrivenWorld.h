#pragma once
// A seeded world on a headless device whose input a test writes frame by frame, with the log kept
// in memory: the common ground of the fixtures that play the real scenes as a player would.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessPlatform.h"

namespace testsupport {

inline constexpr double FRAME_TIME = 1.0 / 60.0;

class DrivenWorld : public ::testing::Test {
  protected:
    static constexpr double DT = FRAME_TIME;

    explicit DrivenWorld(uint64_t seed) : world(device, log, seed) {
        memory = std::make_shared<engine::MemorySink>();
        log.AddSink(memory);
        world.SetDeterministicJoins(true);
        world.SetInputFeeder([this](engine::Input& input) {
            if (feed) feed(input);
            feed = nullptr;
        });
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Step(DT);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / DT + 0.5)); }
    /// One frame whose input `f` writes first.
    void Frame(std::function<void(engine::Input&)> f) {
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

    platform::HeadlessPlatform device;
    engine::Log log;
    std::shared_ptr<engine::MemorySink> memory;
    engine::World world;
    std::function<void(engine::Input&)> feed;
};

}  // namespace testsupport
