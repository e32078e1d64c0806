/*
 * Plays clips through an SDL audio device whose callback pulls 16-bit stereo from mixer_. Open
 * must succeed first; until then the playing and control calls do nothing. Play converts a clip
 * once to the device's rate, stops what the source had, then starts a voice on the cached frames.
 * The audio thread shares mixer_, so calls that use it while the device runs hold the device's
 * lock; the callback never looks into clips_ or voiceOf_ themselves.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/Resources.h"
#include "engine/audio/SoundData.h"

namespace platform {
namespace {
constexpr int VOICES = 48;
constexpr int RATE = 44100;

int Volume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * VoiceMixer::MAX_VOLUME));
}
}  // namespace

class SdlAudio::Locked {
  public:
    explicit Locked(const SdlAudio& audio) : device_(audio.device_) {
        SDL_LockAudioDevice(device_);
    }
    ~Locked() { SDL_UnlockAudioDevice(device_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

SdlAudio::SdlAudio() : mixer_(VOICES) {}

SdlAudio::~SdlAudio() {
    // Closing waits for the callback to end: the clips it reads are still here.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

// SDL calls this with the device's lock held, which is why Locked keeps it out. A frame is two
// 16-bit samples, so 4096 bytes make 1024 frames.
void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    const auto frames = static_cast<size_t>(bytes) / (2 * sizeof(int16_t));
    audio->mixer_.Mix(reinterpret_cast<int16_t*>(stream), frames);
}

bool SdlAudio::Open(std::string& error, int samples) {
    // The device's rate may differ; the format and layout may not: SDL converts to the
    // hardware, so the mixer always writes 16-bit stereo.
    SDL_AudioSpec wanted{};
    wanted.freq = RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(std::clamp(samples, 64, 8192));
    wanted.callback = &SdlAudio::Fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    rate_ = got.freq > 0 ? got.freq : RATE;
    mixer_.Reserve(got.samples);
    // SDL opens a device paused, so the callback cannot run before rate_ and the mixer's reserve
    // are set.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

const std::vector<int16_t>* SdlAudio::FramesFor(
    const std::shared_ptr<const engine::SoundData>& data) {
    auto it = clips_.find(data.get());
    if (it != clips_.end()) return &it->second.frames;
    if (data->samples.empty() || data->sampleRate <= 0) return nullptr;
    Converted converted;
    // Keeping the data alive stops its address, the map's key, from being reused by another clip,
    // which would then get these frames.
    converted.keep = data;
    // Linear resampling is plenty for clips made at the device's usual rate.
    const double step = static_cast<double>(data->sampleRate) / rate_;
    // 100 samples at 22050 Hz on a 44100 Hz device give a step of 0.5 and 200 frames; frame 3
    // falls at 1.5, halfway between samples 1 and 2.
    const auto frames = static_cast<size_t>(static_cast<double>(data->samples.size()) / step);
    if (frames == 0) return nullptr;
    converted.frames.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = static_cast<size_t>(at);
        const double t = at - static_cast<double>(k);
        const double a = data->samples[std::min(k, data->samples.size() - 1)];
        // The last frames may have no right neighbour: frame 199 of that example falls at 99.5 and
        // would otherwise read sample 100, past the end.
        const double b = data->samples[std::min(k + 1, data->samples.size() - 1)];
        const auto v = static_cast<int16_t>(std::lround(a + (b - a) * t));
        converted.frames[2 * i] = v;
        converted.frames[2 * i + 1] = v;
    }
    // std::map does not move its entries on insertion, so the frames that voices are playing stay
    // in place as clips are added.
    return &clips_.emplace(data.get(), std::move(converted)).first->second.frames;
}

void SdlAudio::Play(int sourceId, const engine::AudioClip& clip, bool loop, float volume) {
    if (device_ == 0) return;
    const std::shared_ptr<const engine::SoundData> data = clip.Data();
    if (!data) return;
    const std::vector<int16_t>* frames = FramesFor(data);
    if (frames == nullptr) return;
    Stop(sourceId);
    const Locked locked(*this);
    const int voice = mixer_.Play(frames->data(), frames->size() / 2, loop, Volume(volume));
    if (voice < 0) return;  // every voice busy: this sound is dropped, as a mixer does
    // A voice belongs to the source that played on it last.
    std::erase_if(voiceOf_, [voice](const auto& entry) { return entry.second == voice; });
    // Without the removal above, if source 7's clip had ended on voice 3 and source 9 now got that
    // voice, Stop(7) would cut off source 9.
    voiceOf_[sourceId] = voice;
}

void SdlAudio::SetMasterVolume(float volume) {
    if (device_ == 0) return;
    const Locked locked(*this);
    mixer_.SetMasterVolume(Volume(volume));
}

void SdlAudio::Pause(bool paused) {
    if (device_ == 0) return;
    const Locked locked(*this);
    mixer_.Pause(paused);
}

int SdlAudio::Sounding() const {
    if (device_ == 0) return 0;
    const Locked locked(*this);
    return mixer_.Sounding();
}

void SdlAudio::StopAll() {
    if (device_ == 0) return;
    const Locked locked(*this);
    mixer_.Halt(-1);
    voiceOf_.clear();
}

// An entry can outlast its sound, since a clip that ends by itself does not remove it from
// voiceOf_.
void SdlAudio::Stop(int sourceId) {
    if (device_ == 0) return;
    auto it = voiceOf_.find(sourceId);
    if (it == voiceOf_.end()) return;
    {
        const Locked locked(*this);
        mixer_.Halt(it->second);
    }
    voiceOf_.erase(it);
}

}  // namespace platform
