#pragma once

#include <string>
#include <vector>

#include "adsdk/AdFormat.h"

namespace adsdk {

/// One load the network was asked for, kept so that tools and tests can see what the game sent.
struct AdRequestRecord {
    std::string adUnitId;
    AdFormat format = AdFormat::Banner;
    std::vector<std::string> testDevices;
    /// The network's clock when the load was asked for.
    double simSeconds = 0.0;
};

}  // namespace adsdk
