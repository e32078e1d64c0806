#pragma once
// Sound through SDL2_mixer: each audio source of the game has its own voice, so starting a clip on
// a source cuts off what that source played before, as on a device. Clips made in code are handed
// to the mixer from memory, converted once to the device's format.

#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
struct SoundData;
}  // namespace engine

namespace platform {

struct MixerLibrary;

class SdlAudio {
  public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Opens the mixer with buffers of `samples` frames; false with a reason (the game then
    /// plays silently).
    bool Open(std::string& error, int samples = 1024);
    bool IsOpen() const { return open_; }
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
    struct Converted {
        std::shared_ptr<const engine::SoundData> keep;
        std::vector<int16_t> frames;  // interleaved stereo at the device rate
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const engine::SoundData>& data);

    const MixerLibrary* mix_ = nullptr;  // set by Open
    bool open_ = false;
    int rate_ = 44100;
    std::map<const engine::SoundData*, Converted> chunks_;
    std::map<int, int> channelOf_;  // audio source -> mixer channel
};

}  // namespace platform
