#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adsdk/AdPosition.h"
#include "adsdk/AdSize.h"

namespace adsdk {

/// Every ad the network serves is a test ad and carries this label wherever it is drawn.
inline constexpr const char* TEST_AD_LABEL = "Test Ad";

/// A rectangle in normalized screen coordinates: origin at the top-left, 1 is the full width or
/// height.
struct NormalizedRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// True when the normalized point lies inside (edges included).
    bool Contains(float pointX, float pointY) const {
        return pointX >= x && pointX <= x + width && pointY >= y && pointY <= y + height;
    }
};

/// A rectangle in whole screen pixels, origin at the top-left.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Where a banner of this size and position sits on a screen of this size: centred across, along
/// its edge. Whatever draws the strip and whatever keeps its band free use this one answer.
inline ScreenArea BannerArea(const AdSize& size, AdPosition position, int screenWidth,
                             int screenHeight) {
    const int width = size.WidthOn(screenWidth);
    const int height = size.HeightOn(screenHeight);
    const int y = position == AdPosition::Top ? 0 : screenHeight - height;
    return {(screenWidth - width) / 2, y, width, height};
}

/// One live banner placement, in creation order.
struct BannerStrip {
    std::string adUnitId;
    AdPosition position = AdPosition::Bottom;
    AdSize size = AdSize::SmartBanner();
    /// True when the strip is on screen: told to show, not hidden, and loaded.
    bool shown = false;
    /// What the loaded ad says; empty until an ad has loaded.
    std::string label;
};

/// The full-screen interstitial that is on show.
struct InterstitialScreen {
    std::string adUnitId;
    /// Where the player taps to close it.
    NormalizedRect closeButton;
    std::string label = TEST_AD_LABEL;
};

/// What the network has on screen, for a renderer to draw after the frame's game code ran.
struct AdDisplay {
    std::vector<BannerStrip> banners;
    std::optional<InterstitialScreen> interstitial;
};

}  // namespace adsdk
