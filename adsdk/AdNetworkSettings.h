#pragma once

#include <cstdint>
#include <string>

namespace adsdk {

/// How the test-ad network behaves. Fixed when the network is made.
struct AdNetworkSettings {
    /// Simulated seconds from a load request to its result; below 0 counts as 0.
    double latencySeconds = 0.25;
    /// Share of valid requests that get an ad, 0 to 1.
    double fillRate = 1.0;
    /// The failure message of a request that got no ad.
    std::string noFillMessage = "No fill";
    /// Seed of the network's own random source; the same seed gives the same fills.
    std::uint64_t seed = 0x5EEDull;
    /// Serve loads on a worker thread. Off (a platform without threads), each load is served when
    /// it is asked for; the draws come in the same order, so the fills are the same.
    bool workerThread = true;
};

}  // namespace adsdk
