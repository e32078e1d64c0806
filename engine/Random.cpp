/*
 * Expands one 64-bit seed into four state words and derives every number from NextU64, so equal
 * seeds and equal call orders give equal results. Adding or removing a draw shifts all later ones.
 */
#include "engine/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

// The four words come from different inputs to a one-to-one mix, so they cannot all be zero, a
// state the generator would never leave.
void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& word : s_)
        word = SplitMix(x);
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

double Random::Next01Inclusive() {
    // 53 bits over (2^53 - 1) reaches 1.0 exactly, so both bounds of Range can come up.
    return static_cast<double>(NextU64() >> 11) / 9007199254740991.0;
}

double Random::Next01() {
    return static_cast<double>(NextU64() >> 11) / 9007199254740992.0;
}

float Random::Range(float min, float max) {
    const double t = Next01Inclusive();
    return static_cast<float>(static_cast<double>(min) +
                              (static_cast<double>(max) - static_cast<double>(min)) * t);
}

int Random::RangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first because the span can exceed an int. RangeInt(-2, 3) has span 5, so a draw of
    // 13 gives -2 + 3 = 1.
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU64() % span));
}

}  // namespace engine
