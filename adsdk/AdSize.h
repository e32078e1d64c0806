#pragma once

namespace adsdk {

/// The size of a banner: a fixed width and height in pixels, or the smart size that fills the
/// screen width and picks its height from the screen height.
class AdSize {
  public:
    /// The smart banner: no fixed width or height; see WidthOn and HeightOn.
    static AdSize SmartBanner() { return AdSize(0, 0, true); }
    /// The standard 320 by 50 banner.
    static AdSize Banner() { return AdSize(320, 50, false); }

    /// A fixed size in pixels.
    AdSize(int fixedWidth, int fixedHeight) : AdSize(fixedWidth, fixedHeight, false) {}

    /// True for the smart banner.
    bool IsSmartBanner() const { return smart; }
    /// Fixed width in pixels; 0 for the smart banner.
    int Width() const { return width; }
    /// Fixed height in pixels; 0 for the smart banner.
    int Height() const { return height; }
    /// Width the strip takes on a screen of this width.
    int WidthOn(int screenWidth) const;
    /// Height the strip takes on a screen of this height.
    int HeightOn(int screenHeight) const;

    bool operator==(const AdSize&) const = default;

  private:
    AdSize(int fixedWidth, int fixedHeight, bool isSmart)
        : width(fixedWidth), height(fixedHeight), smart(isSmart) {}

    int width;
    int height;
    bool smart;
};

}  // namespace adsdk
