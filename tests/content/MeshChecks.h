/*
 * Measures meshes for the content tests: validity, enclosed volume, closedness and bounding box.
 * The two yes-or-no checks return an assertion result whose message names the mesh and the fault
 * found first. IsValidMesh is the one to run first, since it tests the index range that the volume
 * and edge functions rely on without testing it themselves.
 */
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/render/MeshData.h"

namespace content_test {

/// Indices in range, whole triangles, finite unit normals, no sliver triangles, and every
/// triangle's winding agreeing with the normals of its corners (so it faces the way it shades).
inline ::testing::AssertionResult IsValidMesh(const engine::MeshData& mesh) {
    if (mesh.vertices.empty() || mesh.indices.empty()) {
        return ::testing::AssertionFailure() << mesh.name << ": empty";
    }
    if (mesh.indices.size() % 3 != 0) {
        return ::testing::AssertionFailure() << mesh.name << ": partial triangle";
    }
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const engine::Vertex& v = mesh.vertices[i];
        const float length = glm::length(v.normal);
        // One infinite or NaN coordinate makes the whole sum non-finite, so a single test covers
        // all three.
        if (!std::isfinite(v.position.x + v.position.y + v.position.z) ||
            std::abs(length - 1.0f) > 1e-3f) {
            return ::testing::AssertionFailure()
                   << mesh.name << ": vertex " << i << " has normal length " << length;
        }
    }
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            // Has to come before the corners are read below, which would otherwise go past the end
            // of the vertices.
            if (mesh.indices[t + k] >= mesh.vertices.size()) {
                return ::testing::AssertionFailure()
                       << mesh.name << ": index " << mesh.indices[t + k] << " out of range";
            }
        }
        const engine::Vertex& a = mesh.vertices[mesh.indices[t]];
        const engine::Vertex& b = mesh.vertices[mesh.indices[t + 1]];
        const engine::Vertex& c = mesh.vertices[mesh.indices[t + 2]];
        // Points to the side from which the corners run counterclockwise; its length is twice the
        // triangle's area.
        const glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(cross) < 1e-10f) {
            return ::testing::AssertionFailure()
                   << mesh.name << ": triangle " << t / 3 << " is degenerate";
        }
        // The normals are summed because on a smooth shape each may lean away from the face; only
        // their common direction must agree with the winding.
        if (glm::dot(cross, a.normal + b.normal + c.normal) <= 0.0f) {
            return ::testing::AssertionFailure()
                   << mesh.name << ": triangle " << t / 3 << " winds against its normals";
        }
    }
    return ::testing::AssertionSuccess();
}

/// Volume enclosed by a closed mesh; positive when the faces wind outwards.
inline double SignedVolume(const engine::MeshData& mesh) {
    double volume = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::dvec3 a{mesh.vertices[mesh.indices[t]].position};
        const glm::dvec3 b{mesh.vertices[mesh.indices[t + 1]].position};
        const glm::dvec3 c{mesh.vertices[mesh.indices[t + 2]].position};
        // The signed volume of the tetrahedron between the origin and the triangle. Over a closed
        // mesh the parts outside the shape cancel out, so the origin may lie anywhere.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

/// Every edge, matched by corner position, is used once in each direction: no holes, no flaps.
inline ::testing::AssertionResult IsWatertight(const engine::MeshData& mesh) {
    using Key = std::tuple<long, long, long>;
    // Corners with different normals are separate vertices at one place, so edges are matched by
    // position, rounded to steps of 0.00001: 0.25 becomes 25000.
    auto key = [](glm::vec3 p) {
        return Key{std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const Key from = key(mesh.vertices[mesh.indices[t + k]].position);
            const Key to = key(mesh.vertices[mesh.indices[t + (k + 1) % 3]].position);
            ++edges[{from, to}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // Neighbours with the same winding run along their shared edge in opposite directions. A
        // missing reverse is a hole, and a count of two is a flap or a flipped triangle. A mesh
        // with no triangles passes.
        if (count != 1 || reverse == edges.end() || reverse->second != 1) {
            return ::testing::AssertionFailure() << mesh.name << ": open or doubled edge";
        }
    }
    return ::testing::AssertionSuccess();
}

// Starts inside out so that the first point added sets both corners.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};
    void Add(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    glm::vec3 Size() const { return max - min; }
};

// The offset shifts the box as if the mesh stood there; the size stays the same.
inline Bounds MeshBounds(const engine::MeshData& mesh, glm::vec3 offset = glm::vec3{0.0f}) {
    Bounds bounds;
    for (const engine::Vertex& v : mesh.vertices)
        bounds.Add(v.position + offset);
    return bounds;
}

}  // namespace content_test
