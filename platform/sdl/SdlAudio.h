#pragma once
// Sound through SDL's audio device: each audio source of the game has its own voice, so starting
// a clip on a source cuts off what that source played before, as on a device. Clips made in code
// are converted once to the device's format and mixed from memory (VoiceMixer.h).

#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/VoiceMixer.h"

namespace engine {
class AudioClip;
struct SoundData;
}  // namespace engine

namespace platform {

class SdlAudio {
  public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Opens the device with buffers of `samples` frames; false with a reason (the game then
    /// plays silently). SDL's audio must be started.
    bool Open(std::string& error, int samples = 1024);
    bool IsOpen() const { return device_ != 0; }
    void Play(int sourceId, const engine::AudioClip& clip, bool loop, float volume);
    void Stop(int sourceId);
    /// Every voice scaled by `volume`, 0 to 1.
    void SetMasterVolume(float volume);
    /// Holds every voice where it is (the window went away), or lets them go on.
    void Pause(bool paused);
    /// Ends every voice at once.
    void StopAll();
    /// Voices playing and not held.
    int Sounding() const;

  private:
    /// The mixer, held against the device's callback for as long as it lives.
    class Locked;
    static void Fill(void* self, Uint8* stream, int bytes);
    /// The clip as interleaved stereo frames at the device's rate, converted on first use.
    const std::vector<int16_t>* FramesFor(const std::shared_ptr<const engine::SoundData>& data);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    VoiceMixer mixer_;
    struct Converted {
        std::shared_ptr<const engine::SoundData> keep;
        std::vector<int16_t> frames;
    };
    // Never dropped while the device is open: a voice plays straight from these.
    std::map<const engine::SoundData*, Converted> clips_;
    std::map<int, int> voiceOf_;  // audio source -> voice
};

}  // namespace platform
