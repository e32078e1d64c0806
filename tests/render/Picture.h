#pragma once
// PNG pictures for checks: load one, look at regions of it.

#include <cstdint>
#include <string>
#include <vector>

namespace rendertest {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Region {
    int x = 0, y = 0, width = 0, height = 0;  ///< pixels, origin top left
};

class Picture {
  public:
    /// Loads a PNG; Ok() is false when it cannot be read.
    explicit Picture(const std::string& path);
    bool Ok() const { return width_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const;

    /// Share of pixels in the region for which `test` holds.
    template <class Test>
    double Share(const Region& region, Test test) const {
        long long hits = 0, total = 0;
        for (int y = region.y; y < region.y + region.height; ++y) {
            for (int x = region.x; x < region.x + region.width; ++x) {
                if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
                ++total;
                if (test(At(x, y))) ++hits;
            }
        }
        return total > 0 ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
    }
    /// The most common colour of the region (quantised to 8 levels a channel).
    Rgb Dominant(const Region& region) const;
    /// Number of distinct colours (quantised to 32 levels a channel) in the region.
    int DistinctColours(const Region& region) const;
    /// Share of pixels of the region that differ (by more than `tolerance` in a channel) from the
    /// same pixels of `other`.
    double Changed(const Picture& other, const Region& region, int tolerance = 24) const;
    /// The same, leaving out the pixels inside `except`.
    double Changed(const Picture& other, const Region& region, int tolerance,
                   const Region& except) const;
    Region Whole() const { return {0, 0, width_, height_}; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgb_;
};

/// Channels within `tolerance` of each other's.
bool Near(Rgb a, Rgb b, int tolerance);
/// The house amber of the controls' edges and the bars.
bool IsAmber(Rgb c);

}  // namespace rendertest
