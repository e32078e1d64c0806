#pragma once
// Resources by path ("Texture/FireButtonOn", "Audio/Click"). Content registers them when the game
// starts; game code loads them by path and gets nothing back for an unknown path. Registration is
// locked because scenes may be built on a background thread.

#include <glm/vec4.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct SoundData;
struct MeshData;

/// How a sprite's plate is drawn: a raised rounded rectangle with a soft shadow under it, or round
/// ends (a circle when square) lying flat.
enum class SpriteShape { Raised, Round };

/// A picture for a user-interface image. The renderer draws it from this description.
struct Sprite {
    std::string name;
    glm::vec4 color{1.0f};   ///< fill colour
    glm::vec4 accent{0.0f};  ///< border / glyph colour
    std::string glyph;       ///< a short label or symbol drawn on it ("", "▶", "ON")
    int width = 64;
    int height = 64;
    SpriteShape shape = SpriteShape::Raised;
};

/// A sound. Its length is exact, in seconds. A clip made in code may be deferred: its samples
/// (and with them its length, which depends on them) are made the first time either is asked
/// for, once, from whichever thread asks first. A run that plays no sound makes none.
class AudioClip {
  public:
    AudioClip() = default;
    AudioClip(std::string clipName, double seconds, std::shared_ptr<const SoundData> samples)
        : name(std::move(clipName)), length_(seconds), data_(std::move(samples)) {}
    /// A clip whose samples `make` builds when first needed.
    static AudioClip Deferred(std::string clipName, std::function<SoundData()> make);

    std::string name;
    /// Exact length in seconds (makes a deferred clip's samples).
    double Length() const;
    /// The samples, or null for a clip that has none (makes a deferred clip's samples).
    std::shared_ptr<const SoundData> Data() const;
    /// False while a deferred clip's samples are still to be made.
    bool Made() const;

  private:
    struct Pending {
        std::once_flag once;
        std::function<SoundData()> make;
        std::shared_ptr<const SoundData> data;
    };
    const Pending* Settle() const;
    double length_ = 0.0;
    std::shared_ptr<const SoundData> data_;
    std::shared_ptr<Pending> pending_;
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
