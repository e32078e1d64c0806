/*
 * Keeps sprites, clips and meshes in maps by path, with one mutex guarding registration and
 * lookup. Clips may be deferred: Length and Data both go through Settle, which makes the samples
 * on first use, while Made only looks.
 */
#include "engine/Resources.h"

#include "engine/audio/SoundData.h"

namespace engine {

AudioClip AudioClip::Deferred(std::string clipName, std::function<SoundData()> make) {
    AudioClip clip;
    clip.name = std::move(clipName);
    // Copies of the clip share this block, so the samples are made once for all of them.
    clip.pending_ = std::make_shared<Pending>();
    clip.pending_->make = std::move(make);
    return clip;
}

const AudioClip::Pending* AudioClip::Settle() const {
    if (!pending_) return nullptr;
    Pending& p = *pending_;
    // Threads that arrive during the making wait here and then see the finished data. If make
    // throws, the flag stays unset and the next caller tries again.
    std::call_once(p.once, [&p] {
        p.data = std::make_shared<const SoundData>(p.make());
        // Dropping the function frees whatever it captured.
        p.make = nullptr;
    });
    return &p;
}

double AudioClip::Length() const {
    const Pending* p = Settle();
    return p != nullptr ? p->data->LengthSeconds() : length_;
}

std::shared_ptr<const SoundData> AudioClip::Data() const {
    const Pending* p = Settle();
    return p != nullptr ? p->data : data_;
}

bool AudioClip::Made() const {
    // Read only by the thread that makes clips or after it: the flag is the once_flag's.
    return !pending_ || pending_->data != nullptr;
}

Resources& Resources::Get() {
    static Resources instance;
    return instance;
}

void Resources::RegisterSprite(std::string path, Sprite sprite) {
    std::lock_guard lock(mutex_);
    auto& slot = sprites_[std::move(path)];
    // Re-registering keeps the same address so that images holding the old pointer stay valid.
    if (slot) {
        *slot = std::move(sprite);
    } else {
        slot = std::make_unique<Sprite>(std::move(sprite));
    }
}

void Resources::RegisterClip(std::string path, AudioClip clip) {
    std::lock_guard lock(mutex_);
    auto& slot = clips_[std::move(path)];
    if (slot) {
        *slot = std::move(clip);
    } else {
        slot = std::make_unique<AudioClip>(std::move(clip));
    }
}

// Unlike sprites and clips, a mesh is replaced by swapping the pointer; holders of the old one
// keep it alive.
void Resources::RegisterMesh(std::string path, std::shared_ptr<const MeshData> mesh) {
    std::lock_guard lock(mutex_);
    meshes_[std::move(path)] = std::move(mesh);
}

const Sprite* Resources::LoadSprite(std::string_view path) const {
    std::lock_guard lock(mutex_);
    // find, unlike the indexing used for registration, adds no entry for an unknown path.
    auto it = sprites_.find(path);
    return it == sprites_.end() ? nullptr : it->second.get();
}

const AudioClip* Resources::LoadClip(std::string_view path) const {
    std::lock_guard lock(mutex_);
    auto it = clips_.find(path);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const MeshData> Resources::LoadMesh(std::string_view path) const {
    std::lock_guard lock(mutex_);
    auto it = meshes_.find(path);
    return it == meshes_.end() ? nullptr : it->second;
}

}  // namespace engine
