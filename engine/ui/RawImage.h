#pragma once
// A picture on a user-interface object drawn from a whole texture, tinted by a colour; unlike
// Image it knows no fill and no sprite cut-outs. A render texture (meshes the renderer draws once
// into a texture: the selection's gun pictures) is drawn; a sprite texture is not drawn yet.

#include "engine/Component.h"
#include "engine/Resources.h"

#include <glm/vec4.hpp>

#include <memory>

namespace engine {

struct RenderTexture;

class RawImage : public ClonableComponent<RawImage> {
  public:
    /// The texture, kept as a sprite resource; null draws the colour alone.
    const Sprite* texture = nullptr;
    /// A picture made of meshes; when set, it is what is drawn.
    std::shared_ptr<const RenderTexture> renderTexture;
    glm::vec4 color{1.0f};
    /// Shown at the texture's own proportions, centred, rather than stretched over the rectangle.
    bool preserveAspect = true;
};

}  // namespace engine
