#pragma once
// A headless world with the test-ad network wired as the runner wires it: notifications arrive at
// the start of each frame, on the unscaled clock. The device's identifier comes from
// GUNSIM_ANDROID_ID so no test touches the user's data folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "adsdk/AdNetwork.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/DrivenWorld.h"

namespace adstest {

inline constexpr double DT = 1.0 / 60.0;
inline constexpr const char* ANDROID_ID = "9774d56d682e549c";

inline platform::HeadlessConfig DesktopConfig() {
    platform::HeadlessConfig config;
    config.companyName = "Gunsmith Games";
    return config;
}

class AdsFixture : public testsupport::DrivenWorld {
  protected:
    explicit AdsFixture(adsdk::AdNetworkSettings settings = {},
                        platform::HeadlessConfig config = DesktopConfig())
        : DrivenWorldOn({.seed = 7,
                         .device = std::move(config),
                         .deterministicJoins = false,
                         .logLevel = engine::LogLevel::Debug}) {
        ::setenv("GUNSIM_ANDROID_ID", ANDROID_ID, 1);
        network = std::make_shared<adsdk::AdNetwork>(std::move(settings));
        adsdk::AdNetwork::SetDefault(network);
        world.AddFrameStartHook([this] { network->DeliverDue(world.RealTime()); });
    }
    ~AdsFixture() override { adsdk::AdNetwork::SetDefault(nullptr); }

    /// Enough frames for a load of the default latency to arrive.
    void UntilLoaded() { Frames(static_cast<int>(network->Settings().latencySeconds / DT) + 2); }

    /// The text of every line, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& line : memory->Lines())
            texts.push_back(line.text);
        return texts;
    }
    /// Position of the first line of exactly this text at or after `from`; -1 when none.
    int IndexOf(const std::string& text, int from = 0) const {
        const auto texts = Texts();
        for (size_t i = static_cast<size_t>(from); i < texts.size(); ++i) {
            if (texts[i] == text) return static_cast<int>(i);
        }
        return -1;
    }

    std::shared_ptr<adsdk::AdNetwork> network;
};

}  // namespace adstest
