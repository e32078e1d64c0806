/*
 * Decodes a PNG into a packed 8-bit RGB buffer and answers questions about rectangles of it. The
 * region methods walk the pixels row by row and read each through At, so the buffer's layout
 * matters only there and in the constructor. Dominant and DistinctColours group similar colours
 * under one integer key, while Changed compares two pictures through Near.
 */
#include "tests/render/Picture.h"

#include <cstdlib>
#include <map>
#include <set>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace rendertest {

Picture::Picture(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The 3 forces RGB whatever the file holds, which At's stride relies on. On failure the sizes
    // stay 0, so Ok() is false.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (data == nullptr) return;
    width_ = w;
    height_ = h;
    rgb_.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    stbi_image_free(data);
}

Rgb Picture::At(int x, int y) const {
    // No bounds check: x and y must lie inside the picture. At width 320, pixel (2, 1) starts at
    // byte (320 + 2) * 3 = 966.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

Rgb Picture::Dominant(const Region& region) const {
    std::map<int, int> counts;
    for (int y = region.y; y < region.y + region.height && y < height_; ++y) {
        for (int x = region.x; x < region.x + region.width && x < width_; ++x) {
            const Rgb c = At(x, y);
            // Three bits a channel: (200, 100, 40) gives 6 * 64 + 3 * 8 + 1 = 409.
            ++counts[(c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32];
        }
    }
    // On a tie the smallest key wins, as the map is walked in ascending order. With no pixels
    // counted the result is (16, 16, 16).
    int best = 0, bestCount = -1;
    for (const auto& [key, count] : counts) {
        if (count > bestCount) {
            best = key;
            bestCount = count;
        }
    }
    // Unpacks the key to the middle of its bucket: 409 becomes (208, 112, 48), not a colour
    // necessarily present.
    return {(best / 64) * 32 + 16, ((best / 8) % 8) * 32 + 16, (best % 8) * 32 + 16};
}

int Picture::DistinctColours(const Region& region) const {
    std::set<int> seen;
    for (int y = region.y; y < region.y + region.height && y < height_; ++y) {
        for (int x = region.x; x < region.x + region.width && x < width_; ++x) {
            const Rgb c = At(x, y);
            seen.insert((c.r / 8) * 1024 + (c.g / 8) * 32 + c.b / 8);
        }
    }
    return static_cast<int>(seen.size());
}

double Picture::Changed(const Picture& other, const Region& region, int tolerance) const {
    // An empty region contains no pixel, so nothing is left out.
    return Changed(other, region, tolerance, Region{});
}

double Picture::Changed(const Picture& other, const Region& region, int tolerance,
                        const Region& except) const {
    long long hits = 0, total = 0;
    for (int y = region.y; y < region.y + region.height; ++y) {
        for (int x = region.x; x < region.x + region.width; ++x) {
            // Pictures of different sizes are compared only where they overlap.
            if (x < 0 || y < 0 || x >= width_ || y >= height_ || x >= other.width_ ||
                y >= other.height_)
                continue;
            if (x >= except.x && x < except.x + except.width && y >= except.y &&
                y < except.y + except.height)
                continue;
            ++total;
            if (!Near(At(x, y), other.At(x, y), tolerance)) ++hits;
        }
    }
    // No pixels compared also gives 0.0, the same as no change.
    return total > 0 ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

bool IsAmber(Rgb c) {
    return c.r > 190 && c.g > 110 && c.g < 200 && c.b < 90;
}

}  // namespace rendertest
