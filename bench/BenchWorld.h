#pragma once
// A bare engine for the in-process benchmarks: a headless device, a silent log and a seeded world.

#include "bench/BenchFrame.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace bench {

struct BareWorld {
    platform::HeadlessPlatform device;
    engine::Log log;
    engine::World world{device, log, 7};
};

}  // namespace bench
