#pragma once
// The one seeded random source of a run. Our own generator and our own mapping to ranges, because
// the standard distributions give different numbers on different standard libraries, and a
// headless run must repeat bit for bit everywhere.

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    /// 64 random bits (xoshiro256**).
    uint64_t NextU64();
    /// Uniform in [0, 1].
    double Next01Inclusive();
    /// Uniform in [0, 1).
    double Next01();
    /// Uniform real between min and max, both ends included.
    float Range(float min, float max);
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    int RangeInt(int min, int maxExclusive);

  private:
    uint64_t s_[4] = {};
};

}  // namespace engine
