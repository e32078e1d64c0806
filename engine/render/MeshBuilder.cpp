/*
 * Builds triangle meshes for simple solids by adding vertices to a MeshData and joining them by
 * index. The small helpers at the top add vertices, triangles, quads, discs and surfaces of
 * revolution; the Make functions work out positions and normals and pass them down, keeping no
 * state between calls. Front faces wind counter-clockwise seen from outside, so corner order
 * matters wherever indices are listed. Where two surfaces meet at a hard edge, each has its own
 * vertices there, because a vertex carries one normal. AppendTransformed then joins finished parts
 * into one mesh, and FlatShaded gives a mesh one normal per face.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979323846f;
constexpr float TWO_PI = 2.0f * PI;

// Clamping happens while the count is still signed: a count of -1 cast first would become about
// four billion sides. Three is the fewest that encloses an area, so 0, 1 and 2 give a triangular
// section.
uint32_t Segments(int count) {
    return static_cast<uint32_t>(std::max(count, 3));
}

// The normal may have any length except zero, which cannot be normalized. Returns the new vertex's
// index; callers that add several in a row keep the first and count up from it.
uint32_t AddVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal, glm::vec4 color) {
    mesh.vertices.push_back({position, glm::normalize(normal), color});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

/// Corners in counter-clockwise order as seen from the front.
void AddQuad(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Both triangles share the diagonal from a to c, so the four corners should form a convex
    // shape.
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

/// Unit direction of segment i of n around the Z axis, counter-clockwise seen from +Z.
glm::vec2 Around(uint32_t i, uint32_t n) {
    // The modulo makes i equal to n give exactly the direction of 0, so a closed loop meets
    // without a rounding gap. With n = 4, i = 1 gives a quarter turn, about (0, 1). n must not be
    // zero.
    const float angle = TWO_PI * static_cast<float>(i % n) / static_cast<float>(n);
    return {std::cos(angle), std::sin(angle)};
}

/// One ring of a surface of revolution: radius, height and the outward normal in (r, z).
struct Ring {
    float radius;
    float z;
    // x points away from the axis and y along Z: (1, 0) is a straight wall, (0, 1) the pole at the
    // +Z end. A pole needs a non-zero y, as that is all AddLathe uses there.
    glm::vec2 normal;
};

/// Surface of revolution from rings listed from the +Z end to the -Z end. A ring of zero radius
/// is a pole and gets a single vertex, so no triangle collapses into a line.
void AddLathe(MeshData& mesh, const std::vector<Ring>& rings, uint32_t sides, glm::vec4 color) {
    // Rings differ in vertex count, one for a pole and sides for the others, so each start is
    // recorded. With 4 sides, the rings pole, circle, pole start at 0, 1 and 5.
    std::vector<uint32_t> firstOfRing;
    for (const Ring& ring : rings) {
        firstOfRing.push_back(static_cast<uint32_t>(mesh.vertices.size()));
        if (ring.radius <= 0.0f) {
            AddVertex(mesh, {0.0f, 0.0f, ring.z}, {0.0f, 0.0f, ring.normal.y}, color);
            continue;
        }
        for (uint32_t i = 0; i < sides; ++i) {
            const glm::vec2 dir = Around(i, sides);
            AddVertex(mesh, {dir * ring.radius, ring.z}, {dir * ring.normal.x, ring.normal.y},
                      color);
        }
    }
    // Maps a ring and a side to a vertex index. A pole answers with its single vertex for any
    // side, and elsewhere side number sides wraps to 0, which closes the surface without a
    // duplicated seam.
    auto at = [&](std::size_t ring, uint32_t i) {
        return rings[ring].radius <= 0.0f ? firstOfRing[ring] : firstOfRing[ring] + i % sides;
    };
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const bool upperPole = rings[r].radius <= 0.0f;
        const bool lowerPole = rings[r + 1].radius <= 0.0f;
        for (uint32_t i = 0; i < sides; ++i) {
            // Seen from outside with +Z up, side i + 1 lies to the right of side i. The index
            // orders below go round counter-clockwise on that basis, so rings listed from -Z to +Z
            // would turn the faces inward.
            const uint32_t upper0 = at(r, i), upper1 = at(r, i + 1);
            const uint32_t lower0 = at(r + 1, i), lower1 = at(r + 1, i + 1);
            if (upperPole && lowerPole) continue;
            if (upperPole) {
                AddTriangle(mesh, lower0, lower1, upper0);
            } else if (lowerPole) {
                AddTriangle(mesh, lower0, upper1, upper0);
            } else {
                AddQuad(mesh, lower0, lower1, upper1, upper0);
            }
        }
    }
}

/// Flat disc at height z facing +Z or -Z.
void AddDisc(MeshData& mesh, float radius, float z, bool facingFront, uint32_t sides,
             glm::vec4 color) {
    // The disc gets its own centre and rim instead of sharing the wall's vertices, whose normals
    // point sideways and would round off the edge in shading.
    const glm::vec3 normal{0.0f, 0.0f, facingFront ? 1.0f : -1.0f};
    const uint32_t center = AddVertex(mesh, {0.0f, 0.0f, z}, normal, color);
    for (uint32_t i = 0; i < sides; ++i) {
        AddVertex(mesh, {Around(i, sides) * radius, z}, normal, color);
    }
    for (uint32_t i = 0; i < sides; ++i) {
        // The rim follows the centre directly, hence the + 1. With 4 sides the last triangle joins
        // rim vertices 3 and 0. Facing -Z, the two rim corners swap so that the winding is
        // counter-clockwise from that side.
        const uint32_t a = center + 1 + i, b = center + 1 + (i + 1) % sides;
        if (facingFront) {
            AddTriangle(mesh, center, a, b);
        } else {
            AddTriangle(mesh, center, b, a);
        }
    }
}

// Positive when b lies counter-clockwise from a, negative when clockwise, zero when they are
// parallel. Triangulate reads turns from it and MakeExtrusion sums it into an area.
float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Expects a, b, c counter-clockwise, so an inside point is to the left of all three edges. Points
// on an edge count as inside, which stops Triangulate from cutting an ear whose border touches
// another corner.
bool InsideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f &&
           Cross(a - c, p - c) >= 0.0f;
}

/// Ear clipping of a counter-clockwise simple polygon; returns index triples into outline.
std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& outline) {
    // Holds the corners not yet cut off, as indices into outline. Each round of the loop below
    // removes exactly one, so it ends. The unit square (0,0), (1,0), (1,1), (0,1) gives the
    // triples 3,0,1 and 3,1,2.
    std::vector<uint32_t> remaining(outline.size());
    for (uint32_t i = 0; i < remaining.size(); ++i)
        remaining[i] = i;
    std::vector<uint32_t> triangles;
    while (remaining.size() >= 3) {
        const std::size_t n = remaining.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const uint32_t prev = remaining[(i + n - 1) % n];
            const uint32_t cur = remaining[i];
            const uint32_t next = remaining[(i + 1) % n];
            const glm::vec2 a = outline[prev], b = outline[cur], c = outline[next];
            const float turn = Cross(b - a, c - b);
            // This also catches a point repeated next to itself, since one of its edges then has
            // zero length. The limit is an absolute one, in squared outline units.
            if (std::abs(turn) <= 1e-12f) {
                // A point on a straight stretch adds nothing; dropping it keeps triangles whole.
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            // A clockwise turn is a corner pointing into the shape; its triangle would cover
            // ground outside the outline.
            if (turn < 0.0f) continue;
            bool empty = true;
            for (uint32_t other : remaining) {
                if (other == prev || other == cur || other == next) continue;
                // A different corner at the same position as a, b or c would count as inside
                // through the edge rule of InsideTriangle and block an ear that is otherwise
                // clear.
                if (outline[other] == a || outline[other] == b || outline[other] == c) continue;
                if (InsideTriangle(outline[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.insert(triangles.end(), {prev, cur, next});
            // Removing the corner shifts the later positions and changes its neighbours' angles,
            // so the scan stops here and starts again from the front.
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) {
            // Only a self-touching outline gets here; cut the first corner so the loop ends.
            triangles.insert(triangles.end(), {remaining[n - 1], remaining[0], remaining[1]});
            remaining.erase(remaining.begin());
        }
    }
    return triangles;
}

}  // namespace

MeshData MakeBox(glm::vec3 size, glm::vec4 color) {
    struct Face {
        glm::vec3 normal, u, v;
    };
    // In each row u cross v equals the normal. That makes the CORNERS order counter-clockwise from
    // outside on all six faces; swapping u and v in a row would turn that face inward.
    static constexpr Face FACES[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    static constexpr float CORNERS[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const glm::vec3 half = size * 0.5f;
    MeshData mesh{"Box", {}, {}};
    for (const Face& face : FACES) {
        const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (const auto& corner : CORNERS) {
            // Works in a cube reaching from -1 to 1 and scales afterwards. For size (2, 4, 6), the
            // first corner of the +X face is (1, -1, -1), which becomes (1, -2, -3). Six faces of
            // four corners give 24 vertices.
            const glm::vec3 p = face.normal + face.u * corner[0] + face.v * corner[1];
            AddVertex(mesh, p * half, face.normal, color);
        }
        AddQuad(mesh, first, first + 1, first + 2, first + 3);
    }
    return mesh;
}

MeshData MakeFrustum(float radiusBack, float radiusFront, float length, int sides, glm::vec4 color,
                     bool caps) {
    const uint32_t n = Segments(sides);
    const float half = length * 0.5f;
    MeshData mesh{"Frustum", {}, {}};
    // The side leans by the change of radius along the length, so its normal tips the other way.
    const glm::vec2 slope = glm::normalize(glm::vec2{length, radiusBack - radiusFront});
    const uint32_t back = static_cast<uint32_t>(mesh.vertices.size());
    for (uint32_t i = 0; i < n; ++i) {
        const glm::vec2 dir = Around(i, n);
        AddVertex(mesh, {dir * radiusBack, -half}, {dir * slope.x, slope.y}, color);
    }
    const uint32_t front = static_cast<uint32_t>(mesh.vertices.size());
    for (uint32_t i = 0; i < n; ++i) {
        const glm::vec2 dir = Around(i, n);
        AddVertex(mesh, {dir * radiusFront, half}, {dir * slope.x, slope.y}, color);
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % n;
        // An end of zero radius still has n vertices at one point, each with the normal of its own
        // side, so a cone's shading follows its sides up to the tip. One triangle per side
        // replaces the quad there, as the other half would have no area.
        if (radiusBack <= 0.0f) {
            AddTriangle(mesh, back + i, front + j, front + i);
        } else if (radiusFront <= 0.0f) {
            AddTriangle(mesh, back + i, back + j, front + i);
        } else {
            AddQuad(mesh, back + i, back + j, front + j, front + i);
        }
    }
    // The caps use the same n as the wall, so their rims coincide with it. An end that comes to a
    // point has no opening to close.
    if (caps && radiusBack > 0.0f) AddDisc(mesh, radiusBack, -half, false, n, color);
    if (caps && radiusFront > 0.0f) AddDisc(mesh, radiusFront, half, true, n, color);
    return mesh;
}

MeshData MakeCylinder(float radius, float length, int sides, glm::vec4 color, bool caps) {
    MeshData mesh = MakeFrustum(radius, radius, length, sides, color, caps);
    mesh.name = "Cylinder";
    return mesh;
}

MeshData MakeCone(float radius, float length, int sides, glm::vec4 color, bool cap) {
    // The zero front radius puts the tip at +length / 2 and the base at -length / 2, so cap closes
    // just the base.
    MeshData mesh = MakeFrustum(radius, 0.0f, length, sides, color, cap);
    mesh.name = "Cone";
    return mesh;
}

MeshData MakeTube(float outerRadius, float innerRadius, float length, int sides, glm::vec4 color) {
    const uint32_t n = Segments(sides);
    const float half = length * 0.5f;
    MeshData mesh{"Tube", {}, {}};
    // Adds one circle of wall vertices and returns its first index. outward is 1 for normals away
    // from the axis and -1 for normals towards it, as the bore needs.
    auto ring = [&](float radius, float z, float outward) {
        const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (uint32_t i = 0; i < n; ++i) {
            const glm::vec2 dir = Around(i, n);
            AddVertex(mesh, {dir * radius, z}, {dir * outward, 0.0f}, color);
        }
        return first;
    };
    const uint32_t outerBack = ring(outerRadius, -half, 1.0f);
    const uint32_t outerFront = ring(outerRadius, half, 1.0f);
    const uint32_t innerBack = ring(innerRadius, -half, -1.0f);
    const uint32_t innerFront = ring(innerRadius, half, -1.0f);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % n;
        AddQuad(mesh, outerBack + i, outerBack + j, outerFront + j, outerFront + i);
        // The bore is seen from the axis, where sides run the other way, so this quad goes up
        // before it goes across. innerRadius should be below outerRadius; nothing here swaps them.
        AddQuad(mesh, innerBack + i, innerFront + i, innerFront + j, innerBack + j);
    }
    // End rings need their own corners: their normals run along the axis, not across it.
    for (const bool front : {false, true}) {
        const float z = front ? half : -half;
        const glm::vec3 normal{0.0f, 0.0f, front ? 1.0f : -1.0f};
        const uint32_t outer = static_cast<uint32_t>(mesh.vertices.size());
        for (uint32_t i = 0; i < n; ++i)
            AddVertex(mesh, {Around(i, n) * outerRadius, z}, normal, color);
        const uint32_t inner = static_cast<uint32_t>(mesh.vertices.size());
        for (uint32_t i = 0; i < n; ++i)
            AddVertex(mesh, {Around(i, n) * innerRadius, z}, normal, color);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t j = (i + 1) % n;
            if (front) {
                AddQuad(mesh, inner + i, outer + i, outer + j, inner + j);
            } else {
                AddQuad(mesh, inner + i, inner + j, outer + j, outer + i);
            }
        }
    }
    return mesh;
}

MeshData MakeSphere(float radius, int slices, int stacks, glm::vec4 color) {
    const uint32_t rows = static_cast<uint32_t>(std::max(stacks, 2));
    std::vector<Ring> rings;
    for (uint32_t s = 0; s <= rows; ++s) {
        const float polar = PI * static_cast<float>(s) / static_cast<float>(rows);
        // AddLathe recognises a pole by its radius, and the sine of a rounded pi is not exactly
        // zero. Setting both ends exactly keeps each to a single vertex. With 2 stacks and 4
        // slices, two poles and an equator make 6 vertices and 8 triangles.
        const float r = s == 0 || s == rows ? 0.0f : std::sin(polar);
        const float z = s == 0 ? 1.0f : s == rows ? -1.0f : std::cos(polar);
        rings.push_back({r * radius, z * radius, {r, z}});
    }
    MeshData mesh{"Sphere", {}, {}};
    AddLathe(mesh, rings, Segments(slices), color);
    return mesh;
}

MeshData MakeCapsule(float radius, float length, int sides, int capStacks, glm::vec4 color) {
    const uint32_t rows = static_cast<uint32_t>(std::max(capStacks, 1));
    // length includes the round ends, and this is half of what remains between them. Radius 0.5
    // and length 2 give 0.5: the ends are centred at z = ±0.5 and the tips reach ±1. A length
    // below twice the radius gives a full sphere, longer than asked.
    const float straight = std::max(length * 0.5f - radius, 0.0f);
    std::vector<Ring> rings;
    // polar is the angle from +Z, and offset moves the half sphere along the axis. A pole takes
    // exact values, with its sign chosen by which half the angle lies in.
    auto addRing = [&](float polar, float offset, bool pole) {
        const float r = pole ? 0.0f : std::sin(polar);
        const float z = pole ? (polar < 0.5f * PI ? 1.0f : -1.0f) : std::cos(polar);
        rings.push_back({r * radius, z * radius + offset, {r, z}});
    };
    const float step = 0.5f * PI / static_cast<float>(rows);
    for (uint32_t s = 0; s <= rows; ++s) {
        addRing(step * static_cast<float>(s), straight, s == 0);
    }
    // The band between the two equators is the straight part; with none, one equator will do.
    for (uint32_t s = straight > 0.0f ? 0 : 1; s <= rows; ++s) {
        addRing(0.5f * PI + step * static_cast<float>(s), -straight, s == rows);
    }
    MeshData mesh{"Capsule", {}, {}};
    AddLathe(mesh, rings, Segments(sides), color);
    return mesh;
}

MeshData MakeTorus(float ringRadius, float tubeRadius, int ringSides, int tubeSides,
                   glm::vec4 color) {
    const uint32_t around = Segments(ringSides), across = Segments(tubeSides);
    MeshData mesh{"Torus", {}, {}};
    for (uint32_t i = 0; i < around; ++i) {
        const glm::vec2 dir = Around(i, around);
        for (uint32_t j = 0; j < across; ++j) {
            const glm::vec2 tube = Around(j, across);
            // The tube's circle stands in the plane of dir and Z: tube.x leads away from the
            // ring's centre and tube.y along Z. The sum is already of unit length, so it also
            // serves as the offset from the tube's centre line.
            const glm::vec3 normal{dir * tube.x, tube.y};
            AddVertex(mesh, glm::vec3{dir * ringRadius, 0.0f} + normal * tubeRadius, normal, color);
        }
    }
    // Wraps in both directions, so the surface closes on itself with no repeated vertices. With 8
    // by 4 sides, (7, 3) is vertex 31 and (8, 4) is vertex 0 again.
    auto at = [&](uint32_t i, uint32_t j) { return (i % around) * across + j % across; };
    for (uint32_t i = 0; i < around; ++i) {
        for (uint32_t j = 0; j < across; ++j) {
            AddQuad(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return mesh;
}

MeshData MakeExtrusion(std::span<const glm::vec2> outline, float depth, glm::vec4 color) {
    MeshData mesh{"Extrusion", {}, {}};
    std::vector<glm::vec2> points(outline.begin(), outline.end());
    if (points.size() < 3) return mesh;
    // Adds up to twice the signed area: 2 for a counter-clockwise unit square, -2 for a clockwise
    // one. Triangulate and the wall normals below both rely on counter-clockwise order, so a
    // clockwise outline is reversed in the local copy.
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        area += Cross(points[i], points[(i + 1) % points.size()]);
    }
    if (area < 0.0f) std::reverse(points.begin(), points.end());

    const float half = depth * 0.5f;
    const std::vector<uint32_t> triangles = Triangulate(points);
    // Both ends reuse one triangulation, which works because each adds the points in the same
    // order. The back end swaps two corners of each triangle to face -Z.
    for (const bool front : {true, false}) {
        const float z = front ? half : -half;
        const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (const glm::vec2& p : points) {
            AddVertex(mesh, {p, z}, {0.0f, 0.0f, front ? 1.0f : -1.0f}, color);
        }
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            if (front) {
                AddTriangle(mesh, first + triangles[t], first + triangles[t + 1],
                            first + triangles[t + 2]);
            } else {
                AddTriangle(mesh, first + triangles[t], first + triangles[t + 2],
                            first + triangles[t + 1]);
            }
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
        // Repeated points leave an edge with no direction, which could not be normalized.
        if (glm::length(b - a) <= 1e-7f) continue;
        const glm::vec2 edge = glm::normalize(b - a);
        // The edge turned a quarter clockwise, which is outward on a counter-clockwise outline: a
        // bottom edge running along (1, 0) gets (0, -1).
        const glm::vec3 normal{edge.y, -edge.x, 0.0f};
        const uint32_t first = AddVertex(mesh, {a, -half}, normal, color);
        AddVertex(mesh, {b, -half}, normal, color);
        AddVertex(mesh, {b, half}, normal, color);
        AddVertex(mesh, {a, half}, normal, color);
        AddQuad(mesh, first, first + 1, first + 2, first + 3);
    }
    return mesh;
}

MeshData MakeQuad(glm::vec2 size, glm::vec4 color, bool twoSided) {
    MeshData mesh{"Quad", {}, {}};
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    // The second side has its own four vertices, because its normals point to -Y, and the opposite
    // winding. size.y is measured along Z.
    for (const float side : twoSided ? std::vector<float>{1.0f, -1.0f} : std::vector<float>{1.0f}) {
        const glm::vec3 normal{0.0f, side, 0.0f};
        const uint32_t first = AddVertex(mesh, {-hx, 0.0f, -hz}, normal, color);
        AddVertex(mesh, {-hx, 0.0f, hz}, normal, color);
        AddVertex(mesh, {hx, 0.0f, hz}, normal, color);
        AddVertex(mesh, {hx, 0.0f, -hz}, normal, color);
        if (side > 0.0f) {
            AddQuad(mesh, first, first + 1, first + 2, first + 3);
        } else {
            AddQuad(mesh, first, first + 3, first + 2, first + 1);
        }
    }
    return mesh;
}

// Adds part's triangles to target, which keeps its own name and emissive flag; CardOf sets that
// flag itself afterwards. The two must be different meshes, or the index loop would chase a list
// that keeps growing.
void AppendTransformed(MeshData& target, const MeshData& part, const glm::mat4& transform) {
    const glm::mat3 linear{transform};
    // Normals need the inverse transpose to stay perpendicular under uneven scaling: doubling X
    // turns the direction (1, 1, 0) into (0.5, 1, 0). The transform must therefore be invertible,
    // with no axis scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirroring transform reverses the winding, so two corners of each triangle are swapped
    // below to keep the front faces in front.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    // Taken before any vertex is added: part's indices count from its own start and are shifted by
    // this much.
    const uint32_t base = static_cast<uint32_t>(target.vertices.size());
    target.vertices.reserve(target.vertices.size() + part.vertices.size());
    for (const Vertex& v : part.vertices) {
        target.vertices.push_back({glm::vec3{transform * glm::vec4{v.position, 1.0f}},
                                   glm::normalize(normalMatrix * v.normal), v.color});
    }
    target.indices.reserve(target.indices.size() + part.indices.size());
    for (std::size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
        if (mirrored) {
            target.indices.insert(target.indices.end(), {base + a, base + c, base + b});
        } else {
            target.indices.insert(target.indices.end(), {base + a, base + b, base + c});
        }
    }
}

// Gives each triangle three vertices of its own, so neighbours no longer share a normal: a box of
// 12 triangles goes from 24 vertices to 36. The new normal follows the winding, so
// counter-clockwise faces get outward normals.
MeshData FlatShaded(const MeshData& mesh) {
    MeshData flat{mesh.name, {}, {}, mesh.emissive};
    flat.vertices.reserve(mesh.indices.size());
    flat.indices.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[t]];
        const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        // The length is twice the triangle's area and also the divisor that makes the normal a
        // unit vector. A triangle with practically no area has no usable direction, so its
        // vertices keep the normals they had.
        const float area = glm::length(cross);
        for (const Vertex* v : {&a, &b, &c}) {
            flat.vertices.push_back(
                {v->position, area > 1e-12f ? cross / area : v->normal, v->color});
            flat.indices.push_back(static_cast<uint32_t>(flat.vertices.size() - 1));
        }
    }
    return flat;
}

}  // namespace engine
