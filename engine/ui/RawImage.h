#pragma once
// A picture on a user-interface object drawn from a whole texture, tinted by a colour; unlike
// Image it knows no fill and no sprite cut-outs.

#include "engine/Component.h"
#include "engine/Resources.h"

#include <glm/vec4.hpp>

namespace engine {

class RawImage : public ClonableComponent<RawImage> {
  public:
    /// The texture, kept as a sprite resource; null draws the colour alone.
    const Sprite* texture = nullptr;
    glm::vec4 color{1.0f};
};

}  // namespace engine
