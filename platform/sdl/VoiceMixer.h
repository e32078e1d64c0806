#pragma once
// The game's voices summed into the sound device's buffer. Every clip is made in code and handed
// over already in the device's format (16-bit stereo at its rate), so mixing is a sum under each
// voice's volume and the master volume, clipped once at the end: no decoder, no resampler, no
// library of its own. It knows nothing of SDL; the device's callback calls Mix with its lock
// held, and every other call is made under that lock.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class VoiceMixer {
  public:
    static constexpr int MAX_VOLUME = 128;

    explicit VoiceMixer(int voices);

    /// Starts `frames` interleaved stereo frames at `samples` on the first voice not playing, at
    /// `volume` (0 to MAX_VOLUME). The samples must outlive the voice. The voice, or -1 when
    /// every voice is busy (the sound is dropped) or there is nothing to play.
    int Play(const int16_t* samples, size_t frames, bool loop, int volume);
    /// Ends voice `voice`, or every voice for -1.
    void Halt(int voice);
    void SetVolume(int voice, int volume);
    void SetMasterVolume(int volume);
    /// Holds every voice where it is, or lets every held one go on from there. A voice started
    /// while the others are held plays.
    void Pause(bool paused);

    int Voices() const { return static_cast<int>(voices_.size()); }
    /// Whether `voice` has a clip, held or not.
    bool Playing(int voice) const;
    bool Paused(int voice) const;
    /// Voices playing and not held.
    int Sounding() const;

    /// Makes room for a buffer of `frames`, so that Mix allocates nothing for one that long.
    void Reserve(size_t frames) { sum_.reserve(frames * 2); }
    /// Fills `frames` interleaved stereo frames of `out` with the voices' sum, advancing them.
    void Mix(int16_t* out, size_t frames);

  private:
    struct Voice {
        const int16_t* samples = nullptr;  // null: free
        size_t frames = 0;
        size_t at = 0;  // the next frame to play
        bool loop = false;
        bool paused = false;
        int volume = MAX_VOLUME;
    };
    bool Valid(int voice) const { return voice >= 0 && voice < Voices(); }

    std::vector<Voice> voices_;
    std::vector<int32_t> sum_;  // the buffer's sum before clipping, kept between calls
    int master_ = MAX_VOLUME;
};

}  // namespace platform
