#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// One corner of a triangle. Colour is linear RGBA; there are no textures, so colour is per vertex.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< unit length
    glm::vec4 color{1.0f};
};

/// An indexed triangle list: every three indices make one triangle whose front face winds
/// counter-clockwise. Plain data, so content can be built and checked without a renderer.
struct MeshData {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    /// Drawn at full colour regardless of lighting (muzzle flashes and other glowing things).
    bool emissive = false;
    /// How much of the light's highlights the surface shows: 1 for metal and gloss, lower for
    /// matte walls and wood.
    float shine = 1.0f;

    std::size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
