/*
 * Looks up interface sounds by scene object name on each call, and steps a shared index round a
 * small range.
 */
#include "game/state/AudioList.h"

#include "engine/audio/AudioSource.h"
#include "engine/World.h"
#include "game/state/Report.h"

namespace game {

namespace {
engine::AudioSource* FindSource(std::string_view name) {
    engine::SceneObject* object = RequireObject(name);
    if (object == nullptr) return nullptr;
    auto* source = object->GetComponent<engine::AudioSource>();
    if (source == nullptr) ReportMissingComponent(name, "audio source");
    return source;
}
}  // namespace

bool AudioList::PlayAudio(std::string_view name) {
    engine::AudioSource* source = FindSource(name);
    if (source == nullptr) return false;
    // A playing sound is left alone and still counts as success.
    if (!source->IsPlaying()) source->Play();
    return true;
}

bool AudioList::PlayAudioFrequently(std::string_view name) {
    engine::AudioSource* source = FindSource(name);
    if (source == nullptr) return false;
    source->Play();
    return true;
}

void AudioList::IncrementAudioIndex() {
    AudioIndex += 1;
    // Wraps upward: 5 becomes 6, then 7 is turned into 3.
    if (AudioIndex > 6) AudioIndex = 3;
}

void AudioList::DecrementAudioIndex() {
    AudioIndex -= 1;
    // Wraps downward: 4 becomes 3, then 2 is turned into 6.
    if (AudioIndex <= 2) AudioIndex = 6;
}

}  // namespace game
