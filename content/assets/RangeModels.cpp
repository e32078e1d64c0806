#include "content/assets/RangeModels.h"

#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace content {
namespace {

using engine::MeshData;

const glm::vec4 BENCH_WOOD{0.20f, 0.11f, 0.05f, 1.0f};
const glm::vec4 BENCH_EDGE{0.10f, 0.055f, 0.025f, 1.0f};
const glm::vec4 MAT{0.035f, 0.07f, 0.07f, 1.0f};
const glm::vec4 MAT_LINE{0.075f, 0.13f, 0.125f, 1.0f};
const glm::vec4 WALL{0.12f, 0.13f, 0.15f, 1.0f};
const glm::vec4 SEAM{0.09f, 0.095f, 0.105f, 1.0f};
const glm::vec4 PARTITION{0.07f, 0.08f, 0.09f, 1.0f};
const glm::vec4 TRIM{0.36f, 0.25f, 0.05f, 1.0f};
const glm::vec4 PAPER{0.55f, 0.53f, 0.48f, 1.0f};
const glm::vec4 INK{0.02f, 0.02f, 0.025f, 1.0f};
const glm::vec4 LAMP{1.0f, 0.93f, 0.78f, 1.0f};

// Where the booth's pieces stand, metres from the gun's place.
constexpr float WALL_DEPTH = 1.6f;
constexpr float WALL_WIDTH = 6.0f;
constexpr float WALL_HEIGHT = 3.0f;
constexpr float PARTITION_X = 1.3f;

void Box(MeshData& mesh, glm::vec3 centre, glm::vec3 size, glm::vec4 color) {
    engine::AppendTransformed(mesh, engine::MakeBox(size, color),
                              glm::translate(glm::mat4(1.0f), centre));
}

/// A wall facing the viewer (-Z) whose colour brightens where the booth's lamp lights it most:
/// a grid of cells with the light's pool baked into the corners.
void LitWall(MeshData& mesh, float z, glm::vec2 size, float bottom, glm::vec4 color) {
    constexpr int COLUMNS = 24;
    constexpr int ROWS = 12;
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (int r = 0; r <= ROWS; ++r) {
        for (int c = 0; c <= COLUMNS; ++c) {
            const float x = (static_cast<float>(c) / COLUMNS - 0.5f) * size.x;
            const float y = bottom + static_cast<float>(r) / ROWS * size.y;
            // The pool of light sits behind the gun, a little above the bench.
            const float dx = x / 1.6f;
            const float dy = (y - 0.35f) / 1.1f;
            const float light = 0.4f + 0.9f * std::exp(-(dx * dx + dy * dy));
            engine::Vertex v;
            v.position = {x, y, z};
            v.normal = {0.0f, 0.0f, -1.0f};
            v.color = glm::vec4(glm::vec3(color) * light, 1.0f);
            mesh.vertices.push_back(v);
        }
    }
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            const uint32_t a = first + static_cast<uint32_t>(r * (COLUMNS + 1) + c);
            const uint32_t b = a + 1;
            const uint32_t d = a + COLUMNS + 1;
            const uint32_t e = d + 1;
            // Front faces wind counter-clockwise seen from the viewer, at -Z.
            mesh.indices.insert(mesh.indices.end(), {a, e, b, a, d, e});
        }
    }
}

void Target(MeshData& mesh, glm::vec3 centre) {
    Box(mesh, centre + glm::vec3(0.0f, 0.0f, 0.012f), {0.46f, 0.62f, 0.01f}, PAPER);
    // Rings from the outside in, each a disc a hair nearer the viewer than the last.
    const float radii[] = {0.2f, 0.16f, 0.12f, 0.08f, 0.04f};
    for (int k = 0; k < 5; ++k) {
        const float r = radii[k];
        const glm::vec4 color = k % 2 == 0 ? INK : PAPER;
        engine::AppendTransformed(
            mesh, engine::MakeCylinder(r, 0.002f, 32, color),
            glm::translate(glm::mat4(1.0f),
                           centre + glm::vec3(0.0f, -0.05f, -0.001f * static_cast<float>(k + 1))));
    }
}

}  // namespace

MeshData BuildRangeBooth() {
    MeshData mesh;
    mesh.name = "Range booth";
    // The bench: a thick top with a darker front lip, and a mat where the gun is shown.
    Box(mesh, {0.0f, -0.03f, 0.35f}, {3.2f, 0.06f, 2.0f}, BENCH_WOOD);
    Box(mesh, {0.0f, -0.05f, -0.67f}, {3.2f, 0.1f, 0.04f}, BENCH_EDGE);
    Box(mesh, {0.0f, 0.002f, 0.05f}, {1.3f, 0.004f, 0.8f}, MAT);
    for (int k = -6; k <= 6; ++k) {
        const float at = static_cast<float>(k) * 0.1f;
        Box(mesh, {at, 0.0045f, 0.05f}, {0.004f, 0.001f, 0.8f}, MAT_LINE);
        if (std::abs(k) <= 3)
            Box(mesh, {0.0f, 0.0045f, 0.05f + at}, {1.3f, 0.001f, 0.004f}, MAT_LINE);
    }
    // The back wall with its seams, a stripe of trim and a target.
    LitWall(mesh, WALL_DEPTH, {WALL_WIDTH, WALL_HEIGHT}, -0.6f, WALL);
    for (int k = -4; k <= 4; ++k) {
        Box(mesh, {static_cast<float>(k) * 0.7f, 0.9f, WALL_DEPTH - 0.004f},
            {0.012f, WALL_HEIGHT, 0.004f}, SEAM);
    }
    Box(mesh, {0.0f, 0.12f, WALL_DEPTH - 0.006f}, {WALL_WIDTH, 0.05f, 0.006f}, TRIM);
    Target(mesh, {-0.75f, 0.72f, WALL_DEPTH - 0.02f});
    Target(mesh, {0.85f, 0.72f, WALL_DEPTH - 0.02f});
    // Partitions on both sides of the booth, with a lit edge towards the viewer.
    for (float side : {-1.0f, 1.0f}) {
        Box(mesh, {side * PARTITION_X, 0.6f, 0.5f}, {0.05f, 1.8f, 2.2f}, PARTITION);
        Box(mesh, {side * PARTITION_X, 0.6f, -0.61f}, {0.06f, 1.8f, 0.02f}, TRIM);
    }
    // The lamp's housing over the bench.
    Box(mesh, {0.0f, 1.32f, 0.4f}, {1.6f, 0.05f, 0.2f}, PARTITION);
    return mesh;
}

MeshData BuildRangeLamp() {
    MeshData mesh = engine::MakeBox({1.5f, 0.012f, 0.14f}, LAMP);
    for (engine::Vertex& v : mesh.vertices)
        v.position += glm::vec3(0.0f, 1.29f, 0.4f);
    mesh.name = "Range lamp";
    mesh.emissive = true;
    return mesh;
}

MeshData BuildContactShadow(const GunModel& model) {
    glm::vec2 low{1e9f}, high{-1e9f};
    for (const GunPart& part : model.parts) {
        for (const engine::Vertex& v : part.mesh.vertices) {
            const glm::vec3 p = part.pivot + v.position;
            low = glm::min(low, glm::vec2(p.x, p.z));
            high = glm::max(high, glm::vec2(p.x, p.z));
        }
    }
    MeshData mesh;
    mesh.name = model.name + " shadow";
    if (low.x > high.x) return mesh;
    const glm::vec2 centre = (low + high) * 0.5f;
    // Past the outline by a margin that grows with the gun, so a long gun's shadow is softer.
    const glm::vec2 half = (high - low) * 0.5f + glm::vec2(0.03f + 0.05f * model.length);
    constexpr int SIDES = 32;
    constexpr int RINGS = 4;
    engine::Vertex middle;
    middle.position = {centre.x, 0.0f, centre.y};
    middle.color = {0.0f, 0.0f, 0.0f, 0.6f};
    mesh.vertices.push_back(middle);
    for (int r = 1; r <= RINGS; ++r) {
        const float t = static_cast<float>(r) / RINGS;
        const float alpha = 0.6f * (1.0f - t) * (1.0f - t);
        for (int s = 0; s < SIDES; ++s) {
            const float a = static_cast<float>(s) / SIDES * 6.2831853f;
            engine::Vertex v;
            v.position = {centre.x + std::cos(a) * half.x * t, 0.0f,
                          centre.y + std::sin(a) * half.y * t};
            v.color = {0.0f, 0.0f, 0.0f, alpha};
            mesh.vertices.push_back(v);
        }
    }
    auto ring = [](int r, int s) {
        return static_cast<uint32_t>(1 + (r - 1) * SIDES + (s % SIDES));
    };
    for (int s = 0; s < SIDES; ++s) {
        // Facing +Y: counter-clockwise seen from above.
        mesh.indices.insert(mesh.indices.end(), {0u, ring(1, s + 1), ring(1, s)});
    }
    for (int r = 1; r < RINGS; ++r) {
        for (int s = 0; s < SIDES; ++s) {
            mesh.indices.insert(mesh.indices.end(),
                                {ring(r, s), ring(r, s + 1), ring(r + 1, s + 1), ring(r, s),
                                 ring(r + 1, s + 1), ring(r + 1, s)});
        }
    }
    return mesh;
}

}  // namespace content
