/*
 * Mixes clips held in a fixed row of slots. Play fills the first free slot and returns its index,
 * the handle that Halt, SetVolume, Playing and Paused take; a slot is free while its samples
 * pointer is null, and a freed index is handed out again. Mix adds the unheld voices into sum_,
 * moves each one on, and frees those that reach their end.
 */
#include "platform/sdl/VoiceMixer.h"

#include <algorithm>

namespace platform {

namespace {
// A voice's gain is its volume times the master's: 0 to MAX_VOLUME squared, a shift of 14.
constexpr int GAIN_SHIFT = 14;
static_assert((1 << GAIN_SHIFT) == VoiceMixer::MAX_VOLUME * VoiceMixer::MAX_VOLUME);

int ClampVolume(int volume) {
    return std::clamp(volume, 0, VoiceMixer::MAX_VOLUME);
}
}  // namespace

VoiceMixer::VoiceMixer(int voices) : voices_(static_cast<size_t>(std::max(voices, 0))) {}

int VoiceMixer::Play(const int16_t* samples, size_t frames, bool loop, int volume) {
    if (samples == nullptr || frames == 0) return -1;
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& voice = voices_[i];
        if (voice.samples != nullptr) continue;
        voice = Voice{samples, frames, 0, loop, false, ClampVolume(volume)};
        return static_cast<int>(i);
    }
    return -1;
}

void VoiceMixer::Halt(int voice) {
    // Play also returns -1 for a dropped sound, so a caller must check its result before passing
    // it here, or every voice ends.
    if (voice == -1) {
        for (Voice& each : voices_)
            each = Voice{};
    } else if (Valid(voice)) {
        voices_[static_cast<size_t>(voice)] = Voice{};
    }
}

void VoiceMixer::SetVolume(int voice, int volume) {
    if (Valid(voice)) voices_[static_cast<size_t>(voice)].volume = ClampVolume(volume);
}

void VoiceMixer::SetMasterVolume(int volume) {
    master_ = ClampVolume(volume);
}

void VoiceMixer::Pause(bool paused) {
    for (Voice& voice : voices_) {
        if (voice.samples != nullptr) voice.paused = paused;
    }
}

bool VoiceMixer::Playing(int voice) const {
    return Valid(voice) && voices_[static_cast<size_t>(voice)].samples != nullptr;
}

bool VoiceMixer::Paused(int voice) const {
    return Playing(voice) && voices_[static_cast<size_t>(voice)].paused;
}

int VoiceMixer::Sounding() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) {
        return v.samples != nullptr && !v.paused;
    }));
}

void VoiceMixer::Mix(int16_t* out, size_t frames) {
    const size_t values = frames * 2;
    if (sum_.size() < values) sum_.resize(values);
    std::fill_n(sum_.begin(), values, 0);
    for (Voice& voice : voices_) {
        if (voice.samples == nullptr || voice.paused) continue;
        // At most 128 * 128 = 16384, so a full-scale sample times the gain still fits in 32 bits.
        // Volume 64 under master 128 gives 8192, which turns a sample of 1000 into 500.
        const int32_t gain = voice.volume * master_;
        size_t done = 0;
        while (done < frames && voice.samples != nullptr) {
            // A run stops at the buffer's end or the clip's, whichever is nearer. A looping
            // 100-frame clip fills 256 frames as 100, 100 and 56, and resumes at frame 56.
            const size_t run = std::min(frames - done, voice.frames - voice.at);
            const int16_t* from = voice.samples + voice.at * 2;
            int32_t* into = sum_.data() + done * 2;
            for (size_t k = 0; k < run * 2; ++k)
                into[k] += (static_cast<int32_t>(from[k]) * gain) >> GAIN_SHIFT;
            done += run;
            voice.at += run;
            if (voice.at == voice.frames) {
                if (voice.loop) {
                    voice.at = 0;
                } else {
                    voice = Voice{};
                }
            }
        }
    }
    // Clipping waits for the whole sum so that voices can cancel: 30000 + 10000 - 15000 stays
    // 25000.
    for (size_t k = 0; k < values; ++k)
        out[k] = static_cast<int16_t>(std::clamp<int32_t>(sum_[k], INT16_MIN, INT16_MAX));
}

}  // namespace platform
