#pragma once

#include <string>

namespace adsdk {

/// What the network's worker made of one load request.
struct ServeResult {
    bool filled = false;
    /// The failure message when not filled.
    std::string message;
    /// What the served ad says on screen.
    std::string label;
};

}  // namespace adsdk
