#pragma once

#include <string>
#include <vector>

// Subscribes to all five notifications of a placement and writes each, tagged with the
// placement's name, into one log, so a test can compare what arrived, and in which order, with a
// single expectation.
template <typename Placement>
void RecordNotifications(Placement& placement, std::vector<std::string>& log,
                         const std::string& name = "") {
    placement.OnAdLoaded().Subscribe([&log, name] { log.push_back(name + "loaded"); });
    placement.OnAdFailedToLoad().Subscribe(
        [&log, name](const std::string& message) { log.push_back(name + "failed: " + message); });
    placement.OnAdOpening().Subscribe([&log, name] { log.push_back(name + "opening"); });
    placement.OnAdClosed().Subscribe([&log, name] { log.push_back(name + "closed"); });
    placement.OnAdLeavingApplication().Subscribe([&log, name] { log.push_back(name + "leaving"); });
}
