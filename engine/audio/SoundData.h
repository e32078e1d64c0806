#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A mono clip of signed 16-bit samples, ready to hand to a mixer.
struct SoundData {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;

    double LengthSeconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace engine
