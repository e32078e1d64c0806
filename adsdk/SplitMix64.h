#pragma once

#include <cstdint>

namespace adsdk {

/// A tiny seeded random source. The network draws its fills from this rather than from the
/// standard distributions, whose output differs between standard libraries, so a seed gives the
/// same fills on every platform.
class SplitMix64 {
  public:
    /// Starts the sequence at the given seed.
    explicit SplitMix64(std::uint64_t seed) : state(seed) {}

    /// The next 64 random bits.
    std::uint64_t Next() {
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    /// A value in [0, 1) from the top 53 bits, which a double holds exactly.
    double NextUnit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t state;
};

}  // namespace adsdk
