#pragma once
// A world with the game's scenes registered, on a headless device whose kind and paths a test may
// choose before the world exists.

#include <gtest/gtest.h>

#include <memory>

#include "content/Scenes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/DrivenWorld.h"

namespace gametest {

inline constexpr double DT = 1.0 / 60.0;

class GameFixture : public testsupport::DrivenWorld {
  protected:
    explicit GameFixture(platform::HeadlessConfig config = {})
        : DrivenWorldOn({.seed = 1, .device = std::move(config)}) {
        content::RegisterResources();
        content::RegisterScenes(world.Scenes());
    }
};

}  // namespace gametest
