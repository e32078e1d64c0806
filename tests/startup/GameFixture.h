#pragma once
// A world with the game's scenes registered, on a headless device whose kind and paths a test may
// choose before the world exists.

#include <gtest/gtest.h>

#include <memory>

#include "content/Scenes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gametest {

inline constexpr double DT = 1.0 / 60.0;

class GameFixture : public ::testing::Test {
  protected:
    explicit GameFixture(platform::HeadlessConfig config = {})
        : device(std::move(config)), world(device, log, 1) {
        memory = std::make_shared<engine::MemorySink>();
        log.AddSink(memory);
        world.SetDeterministicJoins(true);
        content::RegisterResources();
        content::RegisterScenes(world.Scenes());
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Step(DT);
    }
    int Errors() const { return memory->CountLevel(engine::LogLevel::Error); }

    platform::HeadlessPlatform device;
    engine::Log log;
    std::shared_ptr<engine::MemorySink> memory;
    engine::World world;
};

}  // namespace gametest
