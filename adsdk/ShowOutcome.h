#pragma once

#include <string>

namespace adsdk {

/// What came of asking an interstitial to show.
struct ShowOutcome {
    /// True when the ad went on screen.
    bool shown = false;
    /// Why nothing was shown, as one line fit for the log; empty when shown.
    std::string message;

    explicit operator bool() const { return shown; }
};

}  // namespace adsdk
