#pragma once
// Resources by path ("Texture/FireButtonOn", "Audio/Click"). Content registers them when the game
// starts; game code loads them by path and gets nothing back for an unknown path. Registration is
// locked because scenes may be built on a background thread.

#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

struct SoundData;
struct MeshData;

/// A picture for a user-interface image. The renderer draws it from this description.
struct Sprite {
    std::string name;
    glm::vec4 color{1.0f};   ///< fill colour
    glm::vec4 accent{0.0f};  ///< border / glyph colour
    std::string glyph;       ///< a short label or symbol drawn on it ("", "▶", "ON")
    int width = 64;
    int height = 64;
};

/// A sound. `length` is exact, in seconds; the samples are there when content made them.
struct AudioClip {
    std::string name;
    double length = 0.0;
    std::shared_ptr<const SoundData> data;
};

/// The process-wide resource registry.
class Resources {
  public:
    static Resources& Get();

    void RegisterSprite(std::string path, Sprite sprite);
    void RegisterClip(std::string path, AudioClip clip);
    void RegisterMesh(std::string path, std::shared_ptr<const MeshData> mesh);

    /// The sprite at `path`, or null. Pointers stay valid for the process (entries never move).
    const Sprite* LoadSprite(std::string_view path) const;
    const AudioClip* LoadClip(std::string_view path) const;
    std::shared_ptr<const MeshData> LoadMesh(std::string_view path) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> meshes_;
};

}  // namespace engine
