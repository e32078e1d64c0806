#pragma once
// The game in-process the way the headless runner sets it up: ad network, scenes, resources and
// the interface system, on a headless device with a silent log.

#include <cstdlib>
#include <memory>
#include <string>

#include "adsdk/AdNetwork.h"
#include "content/Scenes.h"
#include "bench/BenchFrame.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/TestAdOverlay.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace bench {

/// The headless device, or the desktop's offscreen one at 1280x720 (the real renderer, no
/// display); null, with the reason, when it cannot be opened.
inline std::unique_ptr<engine::Platform> GameDevice(bool offscreen, std::string& error) {
    if (!offscreen) return std::make_unique<platform::HeadlessPlatform>();
    platform::SdlConfig config;
    config.offscreen = true;
    return platform::SdlPlatform::Create(config, error);
}

struct GameWorld {
    std::unique_ptr<engine::Platform> device;
    engine::Log log;
    engine::World world;

    GameWorld() : GameWorld(std::make_unique<platform::HeadlessPlatform>()) {}
    explicit GameWorld(std::unique_ptr<engine::Platform> on)
        : device(std::move(on)), world(*device, log, 1) {
        log.SetMinLevel(engine::LogLevel::Error);
        // BENCH_LOG=1 shows the game's log on stderr, for finding out why a set-up went astray.
        if (const char* show = std::getenv("BENCH_LOG"); show != nullptr && *show == '1') {
            log.SetMinLevel(engine::LogLevel::Info);
            log.AddSink(std::make_shared<engine::StreamSink>(stderr));
        }
        adsdk::AdNetwork::SetDefault(
            std::make_shared<adsdk::AdNetwork>(adsdk::AdNetworkSettings{}));
        world.AddFrameStartHook(
            [this] { adsdk::AdNetwork::Default()->DeliverDue(world.RealTime()); });
        game::AddTestAdOverlay(world);
        content::RegisterResources();
        content::RegisterScenes(world.Scenes());
        engine::UiSystem::Of(world);
    }
};

}  // namespace bench
