#include "engine/audio/AudioSource.h"

#include "engine/Platform.h"
#include "engine/World.h"

#include <atomic>

namespace engine {

namespace {
int NextVoiceId() {
    static std::atomic<int> next{1};
    return next.fetch_add(1);
}
}  // namespace

// A source counts playback time only while it plays: silent, its frame step rests (a firing
// view keeps a few dozen silent ones, one on every casing).
AudioSource::AudioSource() : voiceId_(NextVoiceId()) {
    SetUpdateResting(true);
}

AudioSource::AudioSource(const AudioSource& other)
    : ClonableComponent<AudioSource>(other),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      voiceId_(NextVoiceId()) {
    SetUpdateResting(true);
}

void AudioSource::Play() {
    if (clip_ == nullptr) {
        playing_ = false;
        SetUpdateResting(true);
        return;
    }
    playing_ = true;
    SetUpdateResting(false);
    position_ = 0.0;
    ++playCount_;
    GetWorld().GetPlatform().PlaySound(voiceId_, *clip_, loop_, volume_);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    SetUpdateResting(true);
    position_ = 0.0;
    GetWorld().GetPlatform().StopSound(voiceId_);
}

void AudioSource::Update() {
    if (!playing_ || clip_ == nullptr) return;
    // The frame that started the clip counts from its end: Play() ran during this frame's steps.
    position_ += GetWorld().UnscaledDeltaTime();
    // Frame times summed in binary fall a hair short of the decimal length they add up to.
    constexpr double SLACK = 1e-9;
    if (lengthOf_ != clip_) {
        length_ = clip_->Length();
        lengthOf_ = clip_;
    }
    const double length = length_;
    if (position_ < length - SLACK) return;
    if (loop_ && length > 0.0) {
        while (position_ >= length - SLACK)
            position_ -= length;
    } else {
        playing_ = false;
        SetUpdateResting(true);
        position_ = 0.0;
    }
}

void AudioSource::OnDisable() {
    if (playing_) Stop();
}

}  // namespace engine
