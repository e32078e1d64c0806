#pragma once
// A flat sprite standing in the 3D view at its object's transform, tinted by a colour.

#include "engine/Component.h"
#include "engine/Resources.h"

#include <glm/vec4.hpp>

namespace engine {

class SpriteRenderer : public ClonableComponent<SpriteRenderer> {
  public:
    /// Null draws nothing. Sprites live for the process (Resources).
    const Sprite* sprite = nullptr;
    /// Multiplies the sprite's colours; alpha below 1 draws see-through.
    glm::vec4 color{1.0f};
};

}  // namespace engine
