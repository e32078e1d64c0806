/*
 * Picks the mesh to draw, a directly held one taking precedence over the path.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/Resources.h"

namespace engine {

std::shared_ptr<const MeshData> MeshRenderer::Resolve() const {
    if (mesh) return mesh;
    if (meshPath.empty()) return nullptr;
    return Resources::Get().LoadMesh(meshPath);
}

}  // namespace engine
