/*
 * Builds each generated effect mesh and measures it, then does the same kind of check on the
 * sprites of the on-screen controls. Each mesh goes through the shared validity check and a
 * bounding box, and its path is loaded from the engine's resources to show that registering it
 * worked. The register calls must come before the loads that depend on them. Two further tests pin
 * down orientation: shots point along +Z and the bullet hole faces +Z.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "content/assets/ControlLooks.h"
#include "content/assets/EffectModels.h"
#include "engine/Resources.h"
#include "tests/content/MeshChecks.h"

namespace {

// Starts inside out, so the first vertex replaces both corners. With no vertices the size stays
// negative and the lower size limit below fails.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    glm::vec3 Size() const { return max - min; }
};

Bounds BoundsOf(const engine::MeshData& mesh) {
    Bounds b;
    for (const engine::Vertex& v : mesh.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

struct EffectCase {
    const char* path;
    std::function<engine::MeshData()> build;
    bool emissive;
    float maxSize;  // metres, the largest extent
};

TEST(EffectModels, EveryEffectIsAValidMeshOfItsKindAndSize) {
    const EffectCase cases[] = {
        {content::MUZZLE_FLASH_MESH, content::BuildMuzzleFlash, true, 0.35f},
        {content::BULLET_MESH, content::BuildBullet, false, 0.03f},
        {content::CASING_MESH, content::BuildCasing, false, 0.03f},
        {content::BULLET_HOLE_MESH, content::BuildBulletHole, true, 0.15f},
        {content::HIT_EFFECT_MESH, content::BuildHitEffect, true, 0.2f},
    };
    content::RegisterEffectModels();
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.path);
        const engine::MeshData mesh = c.build();
        EXPECT_TRUE(content_test::IsValidMesh(mesh));
        EXPECT_EQ(mesh.emissive, c.emissive);
        const glm::vec3 size = BoundsOf(mesh).Size();
        EXPECT_LE(std::max({size.x, size.y, size.z}), c.maxSize);
        // The floor of a tenth of the limit catches a collapsed mesh or one in the wrong unit: a
        // bullet must be longer than 0.003 and at most 0.03.
        EXPECT_GT(std::max({size.x, size.y, size.z}), c.maxSize * 0.1f);
        const auto registered = engine::Resources::Get().LoadMesh(c.path);
        ASSERT_NE(registered, nullptr);
        EXPECT_EQ(registered->vertices.size(), mesh.vertices.size());
    }
}

TEST(EffectModels, ShotsPointDownTheBarrel) {
    // The bullet's nose and the flash's tip are on +Z, the direction of fire.
    const engine::MeshData bullet = content::BuildBullet();
    const Bounds b = BoundsOf(bullet);
    for (const engine::Vertex& v : bullet.vertices) {
        // Each vertex level with the foremost one must sit on the Z axis, so a blunt or off-centre
        // nose fails.
        if (v.position.z > b.max.z - 1e-5f) {
            EXPECT_LT(glm::length(glm::vec2(v.position)), 1e-4f);
        }
    }
    const Bounds flash = BoundsOf(content::BuildMuzzleFlash());
    // The negated minimum is the reach behind the origin: a flash going back 0.05 must go forward
    // more than 0.15.
    EXPECT_GT(flash.max.z, 3.0f * -flash.min.z);
}

TEST(EffectModels, BulletHoleLiesFlatOnTheScreenAndIsSeenFromTheFront) {
    const engine::MeshData hole = content::BuildBulletHole();
    const glm::vec3 size = BoundsOf(hole).Size();
    EXPECT_LT(size.z, 0.01f);
    EXPECT_GT(size.x, 0.06f);
    EXPECT_GT(size.y, 0.06f);
    int frontFacing = 0;
    for (size_t t = 0; t < hole.indices.size(); t += 3) {
        const glm::vec3 a = hole.vertices[hole.indices[t]].position;
        const glm::vec3 b = hole.vertices[hole.indices[t + 1]].position;
        const glm::vec3 c = hole.vertices[hole.indices[t + 2]].position;
        // A positive z means the corners run counterclockwise seen from +Z.
        if (glm::cross(b - a, c - a).z > 0.0f) ++frontFacing;
    }
    // Only a third has to face the front, which leaves room for triangles that face elsewhere but
    // fails a hole wound backwards.
    EXPECT_GT(frontFacing, static_cast<int>(hole.TriangleCount() / 3));
}

TEST(ControlLooks, EveryControlHasAPressedAndANormalLookThatDiffer) {
    content::RegisterControlLooks();
    // The loop below would pass on an empty list, so the count is required first.
    ASSERT_GE(content::ControlNames().size(), 17u + 20u);
    for (const std::string& control : content::ControlNames()) {
        SCOPED_TRACE(control);
        const engine::Sprite* on = engine::Resources::Get().LoadSprite("Texture/" + control + "On");
        const engine::Sprite* off =
            engine::Resources::Get().LoadSprite("Texture/" + control + "Off");
        ASSERT_NE(on, nullptr);
        ASSERT_NE(off, nullptr);
        EXPECT_EQ(on->name, control + "On");
        EXPECT_NE(on->color, off->color) << "a press must show";
        EXPECT_GT(off->color.a, 0.5f);
    }
    // The weapon looks end at 17, and a name past the end must give null, not some other sprite.
    EXPECT_NE(engine::Resources::Get().LoadSprite("Texture/Weapon17Off"), nullptr);
    EXPECT_EQ(engine::Resources::Get().LoadSprite("Texture/Weapon18Off"), nullptr);
}

}  // namespace
