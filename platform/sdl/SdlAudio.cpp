#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/Resources.h"
#include "engine/audio/SoundData.h"
#include "platform/sdl/MixerLibrary.h"

namespace platform {
namespace {
constexpr int CHANNELS = 48;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    for (auto& [key, converted] : chunks_)
        mix_->FreeChunk(converted.chunk);
    mix_->CloseAudio();
}

bool SdlAudio::Open(std::string& error, int samples) {
    // Allow no changes: SDL converts to the hardware for us, so our buffers are always S16 stereo.
    std::string missing;
    mix_ = LoadMixer(missing);
    if (mix_ == nullptr) {
        error = "no sound: " + missing;
        return false;
    }
    if (mix_->OpenAudioDevice(44100, AUDIO_S16SYS, 2, samples, nullptr, 0) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    mix_->QuerySpec(&frequency, &format, &channels);
    rate_ = frequency > 0 ? frequency : 44100;
    mix_->AllocateChannels(CHANNELS);
    open_ = true;
    return true;
}

Mix_Chunk* SdlAudio::ChunkFor(const std::shared_ptr<const engine::SoundData>& data) {
    auto it = chunks_.find(data.get());
    if (it != chunks_.end()) return it->second.chunk;
    if (data->samples.empty() || data->sampleRate <= 0) return nullptr;
    Converted converted;
    converted.keep = data;
    // Linear resampling is plenty for clips made at the device's usual rate.
    const double step = static_cast<double>(data->sampleRate) / rate_;
    const auto frames = static_cast<size_t>(static_cast<double>(data->samples.size()) / step);
    converted.frames.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = static_cast<size_t>(at);
        const double t = at - static_cast<double>(k);
        const double a = data->samples[std::min(k, data->samples.size() - 1)];
        const double b = data->samples[std::min(k + 1, data->samples.size() - 1)];
        const auto v = static_cast<int16_t>(std::lround(a + (b - a) * t));
        converted.frames[2 * i] = v;
        converted.frames[2 * i + 1] = v;
    }
    converted.chunk =
        mix_->QuickLoadRaw(reinterpret_cast<Uint8*>(converted.frames.data()),
                           static_cast<Uint32>(converted.frames.size() * sizeof(int16_t)));
    if (converted.chunk == nullptr) return nullptr;
    Mix_Chunk* chunk = converted.chunk;
    chunks_.emplace(data.get(), std::move(converted));
    return chunk;
}

void SdlAudio::Play(int sourceId, const engine::AudioClip& clip, bool loop, float volume) {
    if (!open_) return;
    const std::shared_ptr<const engine::SoundData> data = clip.Data();
    if (!data) return;
    Mix_Chunk* chunk = ChunkFor(data);
    if (chunk == nullptr) return;
    Stop(sourceId);
    const int channel = mix_->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0) return;  // every voice busy: this sound is dropped, as a mixer does
    mix_->Volume(channel,
                 static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // A channel belongs to the source that played on it last.
    std::erase_if(channelOf_, [channel](const auto& entry) { return entry.second == channel; });
    channelOf_[sourceId] = channel;
}

void SdlAudio::SetMasterVolume(float volume) {
    if (!open_) return;
    mix_->MasterVolume(
        static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudio::Pause(bool paused) {
    if (!open_) return;
    if (paused) {
        mix_->Pause(-1);
    } else {
        mix_->Resume(-1);
    }
}

int SdlAudio::Sounding() const {
    if (!open_) return 0;
    int sounding = 0;
    const int channels = mix_->AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel)
        sounding += mix_->Playing(channel) != 0 && mix_->Paused(channel) == 0 ? 1 : 0;
    return sounding;
}

void SdlAudio::StopAll() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    channelOf_.clear();
}

void SdlAudio::Stop(int sourceId) {
    if (!open_) return;
    auto it = channelOf_.find(sourceId);
    if (it == channelOf_.end()) return;
    mix_->HaltChannel(it->second);
    channelOf_.erase(it);
}

}  // namespace platform
