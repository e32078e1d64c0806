#pragma once
// An audio source: plays one clip at a time on its own voice. Its playing state follows the clip's
// length in real (unscaled) time, exactly, so that game code asking "is it still playing?" gets
// the same answer headless and on a device.

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {

class AudioSource final : public ClonableComponent<AudioSource> {
  public:
    AudioSource();
    AudioSource(const AudioSource& other);

    const AudioClip* Clip() const { return clip_; }
    void SetClip(const AudioClip* clip) { clip_ = clip; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume; }

    /// Starts the clip from the beginning (restarting it when it plays).
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Seconds into the clip.
    double PlaybackTime() const { return position_; }
    /// How many times Play() started the clip (tests and the state dump read it).
    int PlayCount() const { return playCount_; }
    int VoiceId() const { return voiceId_; }

    void Update() override;
    void OnDisable() override;

  private:
    const AudioClip* clip_ = nullptr;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool playing_ = false;
    double position_ = 0.0;
    int playCount_ = 0;
    int voiceId_;
    // A clip's length never changes: read once for the clip in hand rather than every frame.
    const AudioClip* lengthOf_ = nullptr;
    double length_ = 0.0;
};

}  // namespace engine
