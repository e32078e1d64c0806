/*
 * Builds the small meshes a shot needs, flash, bullet, casing, bullet hole and hit burst, and
 * registers them once under fixed paths. Each mesh is put together from round solids moved into
 * place and from flat two-sided triangles. Irregular shapes come from sines of the loop counter
 * instead of random numbers, so a mesh comes out the same on each run. Scene code that fetches a
 * mesh by its path needs RegisterEffectModels to have run before.
 */
#include "content/assets/EffectModels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Resources.h"
#include "engine/render/MeshBuilder.h"

namespace content {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

const glm::vec4 BRASS{0.80f, 0.62f, 0.25f, 1.0f};
const glm::vec4 COPPER{0.72f, 0.40f, 0.22f, 1.0f};

glm::mat4 At(glm::vec3 position) {
    return glm::translate(glm::mat4(1.0f), position);
}

// A flat triangle facing +Z (and its back), from three points in the XY plane at depth z.
void AddBlade(engine::MeshData& mesh, glm::vec2 a, glm::vec2 b, glm::vec2 c, float z,
              glm::vec4 color) {
    // Index of the first of the six vertices added here. Front and back need three each, because a
    // vertex carries a single normal and the two sides face opposite ways.
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (const glm::vec2& p : {a, b, c}) {
        mesh.vertices.push_back({glm::vec3(p, z), glm::vec3(0, 0, 1), color});
    }
    for (const glm::vec2& p : {a, b, c}) {
        mesh.vertices.push_back({glm::vec3(p, z), glm::vec3(0, 0, -1), color});
    }
    // Front winds counter-clockwise seen from +Z; the back the other way.
    const bool ccw = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.0f;
    // The sign of the cross product tells the order of the points. For a (0,0), b (1,0), c (0,1)
    // it is +1, so the front is 0, 1, 2 and the back 3, 5, 4. Callers may therefore pass points in
    // either order.
    if (ccw) {
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 1, base + 2, base + 3, base + 5, base + 4});
    } else {
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 2, base + 1, base + 3, base + 4, base + 5});
    }
}

}  // namespace

engine::MeshData BuildMuzzleFlash() {
    engine::MeshData mesh;
    mesh.name = "Muzzle Flash";
    mesh.emissive = true;
    // A hot core and a longer, cooler cone: reads as fire from the front and from the side.
    engine::AppendTransformed(mesh, engine::MakeCone(0.035f, 0.14f, 10, {1.0f, 0.95f, 0.7f, 1.0f}),
                              At({0, 0, 0.07f}));
    engine::AppendTransformed(mesh, engine::MakeCone(0.06f, 0.22f, 10, {1.0f, 0.6f, 0.15f, 0.85f}),
                              At({0, 0, 0.11f}));
    constexpr int BLADES = 5;
    // Five blades stand 72 degrees apart. Each is 0.03 wide at the centre and runs to a point 0.12
    // out, at depth 0.01, just in front of the muzzle.
    for (int k = 0; k < BLADES; ++k) {
        const float angle = 2.0f * PI * static_cast<float>(k) / BLADES;
        const glm::vec2 dir{std::cos(angle), std::sin(angle)};
        const glm::vec2 side{-dir.y, dir.x};
        AddBlade(mesh, side * 0.015f, -side * 0.015f, dir * 0.12f, 0.01f, {1.0f, 0.8f, 0.3f, 0.9f});
    }
    return mesh;
}

engine::MeshData BuildBullet() {
    engine::MeshData mesh;
    mesh.name = "Bullet";
    // The shank covers z from -0.011 to 0.003 and the nose from 0.003 to 0.015, so the two meet
    // without a gap. Moving one offset means moving the other.
    engine::AppendTransformed(mesh, engine::MakeCylinder(0.0045f, 0.014f, 12, COPPER),
                              At({0, 0, -0.004f}));
    engine::AppendTransformed(mesh, engine::MakeCone(0.0045f, 0.012f, 12, COPPER),
                              At({0, 0, 0.009f}));
    return mesh;
}

engine::MeshData BuildCasing() {
    engine::MeshData mesh;
    mesh.name = "Casing";
    // A few pixels on screen and a hundred of them in the air during a long burst: eight sides
    // read as round, and the mouth is a dark cap rather than a hollow.
    engine::AppendTransformed(mesh, engine::MakeCylinder(0.005f, 0.021f, 8, BRASS),
                              At({0, 0, 0.0005f}));
    engine::AppendTransformed(mesh,
                              engine::MakeCylinder(0.0042f, 0.0005f, 8, {0.2f, 0.15f, 0.08f, 1.0f}),
                              At({0, 0, 0.0113f}));
    // The rim at the back.
    engine::AppendTransformed(
        mesh,
        engine::MakeCylinder(0.0056f, 0.0015f, 8, glm::vec4(glm::vec3(BRASS) * 0.85f, 1.0f), false),
        At({0, 0, -0.0105f}));
    return mesh;
}

engine::MeshData BuildBulletHole() {
    engine::MeshData mesh;
    mesh.name = "Bullet Hole";
    // Glowing edges so the crack shows on dark and light backdrops alike.
    mesh.emissive = true;
    const glm::vec4 pit{0.05f, 0.05f, 0.06f, 0.95f};
    const glm::vec4 crack{0.92f, 0.95f, 1.0f, 0.85f};
    constexpr int RIM = 12;
    // The pit is a fan of 12 triangles round the centre whose radius wanders by a quarter, between
    // 0.009 and 0.015. It lies 0.001 in front of the cracks, so it covers their inner ends, which
    // start at radius 0.01, and does not flicker against them.
    for (int k = 0; k < RIM; ++k) {
        const float a0 = 2.0f * PI * static_cast<float>(k) / RIM;
        const float a1 = 2.0f * PI * static_cast<float>(k + 1) / RIM;
        const float r0 = 0.012f * (1.0f + 0.25f * std::sin(static_cast<float>(k) * 2.3f));
        const float r1 = 0.012f * (1.0f + 0.25f * std::sin(static_cast<float>(k + 1) * 2.3f));
        AddBlade(mesh, {0, 0}, glm::vec2(std::cos(a0), std::sin(a0)) * r0,
                 glm::vec2(std::cos(a1), std::sin(a1)) * r1, 0.001f, pit);
    }
    // Cracks: tapering spokes of irregular length, some with a branch.
    constexpr int SPOKES = 9;
    // Spokes stand about 40 degrees apart, each shifted by up to 12 degrees, and reach 0.035 to
    // 0.055 from the centre.
    for (int k = 0; k < SPOKES; ++k) {
        const float angle =
            2.0f * PI * (static_cast<float>(k) + 0.3f * std::sin(static_cast<float>(k) * 5.1f)) /
            SPOKES;
        const float length = 0.035f + 0.02f * std::abs(std::sin(static_cast<float>(k) * 1.7f));
        const glm::vec2 dir{std::cos(angle), std::sin(angle)};
        const glm::vec2 side{-dir.y, dir.x};
        const glm::vec2 from = dir * 0.01f;
        AddBlade(mesh, from + side * 0.0025f, from - side * 0.0025f, dir * length, 0.0f, crack);
        // Spokes 0, 2, 4, 6 and 8 get a branch. It leaves at 55 % of the spoke's length, turned by
        // 0.6 radians, and is 40 % as long as the spoke.
        if (k % 2 == 0) {
            const glm::vec2 fork = dir * (length * 0.55f);
            const float bend = angle + 0.6f;
            const glm::vec2 branch =
                fork + glm::vec2(std::cos(bend), std::sin(bend)) * length * 0.4f;
            AddBlade(mesh, fork + side * 0.0015f, fork - side * 0.0015f, branch, 0.0f, crack);
        }
    }
    // A ring of stress around the pit.
    engine::AppendTransformed(mesh, engine::MakeTorus(0.02f, 0.0012f, 20, 4, crack),
                              glm::mat4(1.0f));
    return mesh;
}

engine::MeshData BuildHitEffect() {
    engine::MeshData mesh;
    mesh.name = "Hit Effect";
    mesh.emissive = true;
    engine::AppendTransformed(mesh, engine::MakeSphere(0.02f, 8, 6, {1.0f, 0.85f, 0.5f, 0.9f}),
                              glm::mat4(1.0f));
    constexpr int SHARDS = 8;
    for (int k = 0; k < SHARDS; ++k) {
        const float yaw = 2.0f * PI * static_cast<float>(k) / SHARDS;
        const float pitch = 0.5f * std::sin(static_cast<float>(k) * 2.1f);
        // The added 0.4 tilts the burst towards +Z, away from the struck surface. It also breaks
        // the unit length, hence the normalize that follows.
        const glm::vec3 dir{std::cos(yaw) * std::cos(pitch), std::sin(yaw) * std::cos(pitch),
                            std::sin(pitch) + 0.4f};
        const glm::vec3 d = glm::normalize(dir);
        // Cones point along +Z; turn each onto its flying direction.
        const glm::vec3 axis = glm::cross(glm::vec3(0, 0, 1), d);
        // Rounding can leave d.z a hair outside -1 to 1, where acos gives no number, so it is
        // clamped first.
        const float angle = std::acos(std::clamp(d.z, -1.0f, 1.0f));
        glm::mat4 m = At(d * 0.045f);
        // A shard already pointing along Z has a cross product of zero, which cannot be normalized
        // into an axis. It keeps its direction, since no turn is needed.
        if (glm::length(axis) > 1e-5f) m = glm::rotate(m, angle, glm::normalize(axis));
        engine::AppendTransformed(mesh,
                                  engine::MakeCone(0.005f, 0.04f, 5, {1.0f, 0.7f, 0.25f, 1.0f}), m);
    }
    return mesh;
}

void RegisterEffectModels() {
    // The initializer of a function static runs once even when several threads arrive together, so
    // later calls build and register nothing.
    static const bool once = [] {
        auto add = [](const char* path, engine::MeshData mesh) {
            engine::Resources::Get().RegisterMesh(
                path, std::make_shared<const engine::MeshData>(std::move(mesh)));
        };
        add(MUZZLE_FLASH_MESH, BuildMuzzleFlash());
        add(BULLET_MESH, BuildBullet());
        add(CASING_MESH, BuildCasing());
        add(BULLET_HOLE_MESH, BuildBulletHole());
        add(HIT_EFFECT_MESH, BuildHitEffect());
        return true;
    }();
    (void)once;
}

}  // namespace content
