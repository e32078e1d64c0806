#pragma once
// A picture on a user-interface object: a sprite tinted by a colour, or the colour alone when there
// is no sprite. A filled image shows only the left `fillAmount` of itself (a progress bar).

#include "engine/Component.h"
#include "engine/Resources.h"

#include <glm/vec4.hpp>

#include <string_view>

namespace engine {

enum class ImageType { Simple, Filled };

class Image final : public ClonableComponent<Image> {
  public:
    /// Null draws the colour alone. Sprites live for the process (Resources).
    const Sprite* sprite = nullptr;
    glm::vec4 color{1.0f};
    ImageType type = ImageType::Simple;
    /// 0..1 of the width shown when filled; values outside draw clamped (see ShownFill).
    float fillAmount = 1.0f;
    /// Whether a pointer or touch over it stops here (and reaches the button on it or above it).
    bool takesTouches = true;

    /// Loads the sprite at `path`; an unknown path leaves no sprite.
    void SetSprite(std::string_view path) { sprite = Resources::Get().LoadSprite(path); }
    /// The part drawn: 1 for a simple image, the fill amount clamped to 0..1 for a filled one.
    float ShownFill() const;
};

}  // namespace engine
