#pragma once
// Draws a mesh at its object's transform. The mesh is either held (content built it for this
// object) or named by resource path and looked up when drawn, so templates stay cheap to clone.

#include "engine/Component.h"
#include "engine/render/MeshData.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

class MeshRenderer final : public ClonableComponent<MeshRenderer> {
  public:
    /// The mesh drawn; when empty, `meshPath` is looked up in Resources instead.
    std::shared_ptr<const MeshData> mesh;
    std::string meshPath;
    /// Multiplies every vertex colour (alpha below 1 draws see-through).
    glm::vec4 tint{1.0f};

    /// The mesh to draw now, or null (no mesh and no resource of that path).
    std::shared_ptr<const MeshData> Resolve() const;
};

}  // namespace engine
