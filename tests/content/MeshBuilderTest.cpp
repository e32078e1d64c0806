/*
 * Checks the mesh builders by geometry instead of by fixed vertex lists. A table of closed shapes
 * is run through one parameterised test that compares each mesh with a volume and size worked out
 * by hand. The remaining tests cover what the table can't: an open quad, points along a straight
 * edge, appending transformed parts and flat shading. The helpers from MeshChecks.h do the
 * measuring, and the sign of the volume tells whether faces point outwards.
 */
#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "tests/content/MeshChecks.h"

namespace {

using content_test::IsValidMesh;
using content_test::IsWatertight;
using content_test::MeshBounds;
using content_test::SignedVolume;

constexpr double PI = 3.14159265358979323846;
// No check here looks at the colour, so one value serves all shapes.
const glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.0f};

// An L-shaped outline: concave, so the ear clipper has to skip the reflex corner.
const std::vector<glm::vec2> L_SHAPE{{0.0f, 0.0f}, {0.3f, 0.0f},  {0.3f, 0.1f},
                                     {0.1f, 0.1f}, {0.1f, 0.25f}, {0.0f, 0.25f}};

// One row of the table: the builder is a function, so the mesh is made inside the test that uses
// it, and the label becomes part of the test's name and must be unique.
struct ClosedShape {
    const char* label;
    std::function<engine::MeshData()> make;
    double volume;
    glm::vec3 size;
    double tolerance;  // relative, for the faceting of round shapes
};

class ClosedShapeTest : public ::testing::TestWithParam<ClosedShape> {};

// Validity comes first because the other measurements read vertices through the indices; being
// watertight is what gives the volume a meaning.
TEST_P(ClosedShapeTest, IsValidWatertightOutwardAndTheRightSize) {
    const ClosedShape& shape = GetParam();
    const engine::MeshData mesh = shape.make();
    EXPECT_TRUE(IsValidMesh(mesh));
    EXPECT_TRUE(IsWatertight(mesh));
    // The expected volume is positive, so a mesh that is right in shape but wound inwards gives
    // the negative value and fails.
    EXPECT_NEAR(SignedVolume(mesh), shape.volume, shape.volume * shape.tolerance);
    const glm::vec3 size = MeshBounds(mesh).Size();
    for (int axis = 0; axis < 3; ++axis) {
        // The margin is 1.1 % of the extent on that axis, so thin sides are held as strictly as
        // long ones: 0.00055 on a side of 0.05.
        EXPECT_NEAR(size[axis], shape.size[axis], 0.011f * shape.size[axis]) << "axis " << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Builders, ClosedShapeTest,
    ::testing::Values(ClosedShape{"Box",
                                  [] {
                                      // Flat faces lose nothing to facets, so 0.2 * 0.1 * 0.4 =
                                      // 0.008 must be met up to rounding.
                                      return engine::MakeBox({0.2f, 0.1f, 0.4f}, GREY);
                                  },
                                  0.008,
                                  {0.2f, 0.1f, 0.4f},
                                  1e-5},
                      ClosedShape{"Cylinder",
                                  [] { return engine::MakeCylinder(0.1f, 0.5f, 32, GREY); },
                                  PI * 0.01 * 0.5,
                                  {0.2f, 0.2f, 0.5f},
                                  0.01},
                      ClosedShape{"TriangularPrism",
                                  [] { return engine::MakeCylinder(0.1f, 0.5f, 1, GREY); },
                                  0.75 * std::sqrt(3.0) * 0.01 * 0.5,
                                  {0.15f, 0.1732f, 0.5f},
                                  1e-4},
                      ClosedShape{"Frustum",
                                  [] { return engine::MakeFrustum(0.1f, 0.05f, 0.3f, 48, GREY); },
                                  PI * 0.3 / 3.0 * (0.01 + 0.005 + 0.0025),
                                  {0.2f, 0.2f, 0.3f},
                                  0.01},
                      ClosedShape{"Cone",
                                  [] { return engine::MakeCone(0.1f, 0.3f, 48, GREY); },
                                  PI * 0.01 * 0.3 / 3.0,
                                  {0.2f, 0.2f, 0.3f},
                                  0.01},
                      ClosedShape{"Tube",
                                  [] { return engine::MakeTube(0.1f, 0.08f, 0.2f, 48, GREY); },
                                  PI*(0.01 - 0.0064) * 0.2,
                                  {0.2f, 0.2f, 0.2f},
                                  0.01},
                      ClosedShape{"Sphere",
                                  [] { return engine::MakeSphere(0.1f, 32, 16, GREY); },
                                  4.0 / 3.0 * PI * 0.001,
                                  {0.2f, 0.2f, 0.2f},
                                  0.03},
                      ClosedShape{"Capsule",
                                  [] { return engine::MakeCapsule(0.05f, 0.3f, 32, 8, GREY); },
                                  PI * 0.0025 * 0.2 + 4.0 / 3.0 * PI * 0.000125,
                                  {0.1f, 0.1f, 0.3f},
                                  0.03},
                      ClosedShape{"CapsuleAllEnds",
                                  [] { return engine::MakeCapsule(0.05f, 0.05f, 32, 8, GREY); },
                                  4.0 / 3.0 * PI * 0.000125,
                                  {0.1f, 0.1f, 0.1f},
                                  0.03},
                      ClosedShape{"Torus",
                                  [] { return engine::MakeTorus(0.1f, 0.02f, 48, 16, GREY); },
                                  2.0 * PI* PI * 0.1 * 0.0004,
                                  {0.24f, 0.24f, 0.04f},
                                  0.03},
                      ClosedShape{"ConcaveExtrusion",
                                  [] { return engine::MakeExtrusion(L_SHAPE, 0.05f, GREY); },
                                  (0.03 + 0.015) * 0.05,
                                  {0.3f, 0.25f, 0.05f},
                                  1e-4},
                      ClosedShape{"ClockwiseExtrusion",
                                  [] {
                                      // The same outline walked the other way round. It expects
                                      // the same positive volume, (0.3 * 0.1 + 0.1 * 0.15) * 0.05,
                                      // so the builder has to accept both directions and still
                                      // wind outwards.
                                      const std::vector<glm::vec2> reversed(L_SHAPE.rbegin(),
                                                                            L_SHAPE.rend());
                                      return engine::MakeExtrusion(reversed, 0.05f, GREY);
                                  },
                                  (0.03 + 0.015) * 0.05,
                                  {0.3f, 0.25f, 0.05f},
                                  1e-4}),
    [](const ::testing::TestParamInfo<ClosedShape>& shapeInfo) { return shapeInfo.param.label; });

// The point (0.5, 0) lies between its neighbours on the bottom edge. A triangle of those three
// points has no area, which IsValidMesh rejects, while the volume shows that the square is still
// covered in full: 1 * 1 * 0.1.
TEST(MeshBuilder, ExtrusionSkipsPointsOnAStraightEdgeWithoutSlivers) {
    const std::vector<glm::vec2> square{{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}};
    const engine::MeshData mesh = engine::MakeExtrusion(square, 0.1f, GREY);
    EXPECT_TRUE(IsValidMesh(mesh));
    EXPECT_NEAR(SignedVolume(mesh), 0.1, 1e-6);
}

// The quad lies in the XZ plane, its first size along x and its second along z. A vertex holds a
// single normal, so the two-sided quad needs four more vertices for its underside, and exactly
// those four must point down.
TEST(MeshBuilder, QuadFacesUpAndTwoSidedFacesBothWays) {
    const engine::MeshData single = engine::MakeQuad({2.0f, 4.0f}, GREY);
    ASSERT_TRUE(IsValidMesh(single));
    ASSERT_EQ(single.TriangleCount(), 2u);
    for (const engine::Vertex& v : single.vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    const glm::vec3 size = MeshBounds(single).Size();
    EXPECT_FLOAT_EQ(size.x, 2.0f);
    EXPECT_FLOAT_EQ(size.z, 4.0f);

    const engine::MeshData both = engine::MakeQuad({2.0f, 4.0f}, GREY, true);
    EXPECT_TRUE(IsValidMesh(both));
    EXPECT_EQ(both.TriangleCount(), 4u);
    int facingDown = 0;
    for (const engine::Vertex& v : both.vertices)
        facingDown += v.normal.y < 0.0f ? 1 : 0;
    EXPECT_EQ(facingDown, 4);
}

// Appends the same box twice, the second time moved by 3 along x. Two separate unit boxes give a
// volume of 2 and reach from -0.5 to 3 + 0.5.
TEST(MeshBuilder, AppendTransformedMovesPartsAndOffsetsTheirIndices) {
    engine::MeshData mesh;
    const engine::MeshData box = engine::MakeBox({1.0f, 1.0f, 1.0f}, GREY);
    engine::AppendTransformed(mesh, box, glm::mat4{1.0f});
    engine::AppendTransformed(mesh, box, glm::translate(glm::mat4{1.0f}, {3.0f, 0.0f, 0.0f}));
    ASSERT_EQ(mesh.vertices.size(), 2 * box.vertices.size());
    ASSERT_EQ(mesh.indices.size(), 2 * box.indices.size());
    EXPECT_TRUE(IsValidMesh(mesh));
    EXPECT_NEAR(SignedVolume(mesh), 2.0, 1e-5);
    // The second half of the indices belongs to the second box. Left without an offset they would
    // draw the first box again, and the mesh would still pass as valid.
    for (std::size_t i = box.indices.size(); i < mesh.indices.size(); ++i) {
        EXPECT_GE(mesh.indices[i], box.vertices.size());
    }
    const content_test::Bounds bounds = MeshBounds(mesh);
    EXPECT_FLOAT_EQ(bounds.min.x, -0.5f);
    EXPECT_FLOAT_EQ(bounds.max.x, 3.5f);
}

// A mirror reverses the winding of the triangles, and an uneven stretch changes the length and
// direction of normals that are moved like points. Either would make IsValidMesh or the sign of
// the volume fail if the append did not correct for it.
TEST(MeshBuilder, AppendTransformedKeepsPartsOutwardUnderMirrorAndStretch) {
    const engine::MeshData cone = engine::MakeCone(0.1f, 0.3f, 16, GREY);
    const glm::mat4 transforms[] = {
        glm::scale(glm::mat4{1.0f}, {-1.0f, 1.0f, 1.0f}),
        glm::scale(glm::mat4{1.0f}, {1.0f, 5.0f, 0.5f}),
        glm::rotate(glm::mat4{1.0f}, 1.0f, glm::normalize(glm::vec3{1.0f, 2.0f, 3.0f})),
    };
    for (const glm::mat4& transform : transforms) {
        engine::MeshData mesh;
        engine::AppendTransformed(mesh, cone, transform);
        EXPECT_TRUE(IsValidMesh(mesh));
        // A transform multiplies volume by its determinant: 1 * 5 * 0.5 = 2.5 for the stretch, -1
        // for the mirror and 1 for the rotation. The sign is dropped because the mirrored part
        // must come out facing outwards as well.
        const auto scale = static_cast<double>(std::abs(glm::determinant(glm::mat3{transform})));
        EXPECT_NEAR(SignedVolume(mesh), SignedVolume(cone) * scale, 1e-6);
    }
}

// Corners can't be shared when each triangle has its own normal, so the result needs one vertex
// per index of the source. The equal volume shows that only the shading changed, not the positions
// or the winding.
TEST(MeshBuilder, FlatShadedGivesEveryTriangleItsFaceNormal) {
    const engine::MeshData sphere = engine::MakeSphere(0.1f, 12, 6, GREY);
    const engine::MeshData flat = engine::FlatShaded(sphere);
    ASSERT_TRUE(IsValidMesh(flat));
    ASSERT_EQ(flat.vertices.size(), sphere.indices.size());
    EXPECT_NEAR(SignedVolume(flat), SignedVolume(sphere), 1e-9);
    for (std::size_t t = 0; t < flat.indices.size(); t += 3) {
        const engine::Vertex& a = flat.vertices[flat.indices[t]];
        const engine::Vertex& b = flat.vertices[flat.indices[t + 1]];
        const engine::Vertex& c = flat.vertices[flat.indices[t + 2]];
        const glm::vec3 face =
            glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        for (const engine::Vertex* v : {&a, &b, &c}) {
            // For two unit vectors a dot product of 1 means the same direction; an inverted normal
            // would give -1.
            EXPECT_NEAR(glm::dot(v->normal, face), 1.0f, 1e-5f);
        }
    }
}

}  // namespace
