/*
 * Play finds a clip by name, rewinds the clock and poses the parts at once; Update then advances
 * the clock by the world's frame time, wraps or ends it at the clip's length, and poses them
 * again. Apply does the posing, asking Sample for the pose of each track whose part is found. The
 * playing clip is held by a bare pointer, so the list or the player's own clip has to keep it
 * alive.
 */
#include "engine/animation/AnimationPlayer.h"

#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

TransformKey AnimationClip::Sample(const PartTrack& track, float time) {
    if (track.keys.empty()) return {};
    if (time <= track.keys.front().time) return track.keys.front();
    if (time >= track.keys.back().time) return track.keys.back();
    for (size_t i = 1; i < track.keys.size(); ++i) {
        const TransformKey& b = track.keys[i];
        if (time > b.time) continue;
        const TransformKey& a = track.keys[i - 1];
        const float span = b.time - a.time;
        // At time 1.5 between keys at 1 and 3, f is 0.5 / 2 = 0.25; a zero span would divide by
        // zero, so it takes the later key.
        const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
        TransformKey k;
        k.time = time;
        k.position = a.position + (b.position - a.position) * f;
        k.rotation = glm::slerp(a.rotation, b.rotation, f);
        return k;
    }
    return track.keys.back();
}

void AnimationPlayer::AddClip(ClipRef added) {
    if (!added) return;
    for (auto& c : clips_) {
        if (c->name == added->name) {
            // Repointed before the old clip's reference is dropped, which may free it; the clock
            // is left alone, so playback goes on from the same time.
            if (playing_ == c.get()) playing_ = added.get();
            c = std::move(added);
            return;
        }
    }
    clips_.push_back(std::move(added));
}

const AnimationClip* AnimationPlayer::GetClip(std::string_view name) const {
    for (const auto& c : clips_) {
        if (c->name == name) return c.get();
    }
    if (clip && clip->name == name) return clip.get();
    return nullptr;
}

void AnimationPlayer::SetClip(ClipRef newClip) {
    if (newClip && GetClip(newClip->name) == nullptr) AddClip(newClip);
    clip = std::move(newClip);
}

bool AnimationPlayer::Play() {
    if (!clip) return false;
    return Play(clip->name);
}

bool AnimationPlayer::Play(std::string_view name) {
    const AnimationClip* found = GetClip(name);
    if (found == nullptr) return false;
    playing_ = found;
    time_ = 0.0;
    Apply();
    return true;
}

void AnimationPlayer::Stop() {
    playing_ = nullptr;
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    return playing_ != nullptr && playing_->name == name;
}

const AnimationClip* AnimationPlayer::CurrentClip() const {
    return playing_ != nullptr ? playing_ : clip.get();
}

void AnimationPlayer::Start() {
    if (playAutomatically) Play();
}

void AnimationPlayer::Update() {
    if (playing_ == nullptr) return;
    time_ += GetWorld().DeltaTime();
    if (time_ >= playing_->length) {
        // With a length of 2, a clock at 2.1 wraps to 0.1, keeping the overshoot. A looping clip
        // of zero length ends instead, as fmod by zero gives NaN.
        if (playing_->loop && playing_->length > 0.0) {
            time_ = std::fmod(time_, playing_->length);
        } else {
            time_ = playing_->length;
            Apply();  // the last pose stays
            // Cleared only after Apply, which does nothing once no clip plays.
            playing_ = nullptr;
            return;
        }
    }
    Apply();
}

void AnimationPlayer::Apply() {
    if (playing_ == nullptr) return;
    for (const PartTrack& track : playing_->tracks) {
        SceneObject* part = Object().FindDescendant(track.part);
        if (part == nullptr) continue;
        const TransformKey k = AnimationClip::Sample(track, static_cast<float>(time_));
        part->GetTransform().SetLocalPosition(k.position);
        part->GetTransform().SetLocalRotation(k.rotation);
    }
}

}  // namespace engine
