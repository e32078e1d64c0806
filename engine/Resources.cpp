#include "engine/Resources.h"

namespace engine {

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

void Resources::RegisterMesh(std::string path, std::shared_ptr<const MeshData> mesh) {
    std::lock_guard lock(mutex_);
    meshes_[std::move(path)] = std::move(mesh);
}

const Sprite* Resources::LoadSprite(std::string_view path) const {
    std::lock_guard lock(mutex_);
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
