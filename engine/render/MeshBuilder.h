#pragma once

#include <span>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace engine {

// Shape builders. Every shape is closed (unless told otherwise), centred on the origin, winds
// counter-clockwise seen from outside and carries unit normals. Round shapes run along the Z
// axis, so a barrel or a bolt needs no rotation. Segment counts below 3 are raised to 3.

/// Box of the given full size; each face has its own corners so the edges stay sharp.
MeshData MakeBox(glm::vec3 size, glm::vec4 color);

/// Cylinder along Z from -length/2 to +length/2 with smooth sides and, if asked, flat caps.
MeshData MakeCylinder(float radius, float length, int sides, glm::vec4 color, bool caps = true);

/// Cylinder whose radius goes from radiusBack (at -length/2) to radiusFront (at +length/2).
/// A zero radius closes that end in a point.
MeshData MakeFrustum(float radiusBack, float radiusFront, float length, int sides, glm::vec4 color,
                     bool caps = true);

/// Cone along Z: base of the given radius at -length/2, point at +length/2.
MeshData MakeCone(float radius, float length, int sides, glm::vec4 color, bool cap = true);

/// Thick-walled pipe along Z: outer and inner walls with flat rings closing both ends.
MeshData MakeTube(float outerRadius, float innerRadius, float length, int sides, glm::vec4 color);

/// Sphere with the poles on the Z axis.
MeshData MakeSphere(float radius, int slices, int stacks, glm::vec4 color);

/// Cylinder with half-sphere ends along Z; length is the whole length, ends included.
MeshData MakeCapsule(float radius, float length, int sides, int capStacks, glm::vec4 color);

/// Ring around the Z axis in the XY plane.
MeshData MakeTorus(float ringRadius, float tubeRadius, int ringSides, int tubeSides,
                   glm::vec4 color);

/// Prism from a simple polygon (convex or not, either winding) in the XY plane, extruded along Z
/// from -depth/2 to +depth/2. Side walls are flat shaded.
MeshData MakeExtrusion(std::span<const glm::vec2> outline, float depth, glm::vec4 color);

/// Single rectangle in the XZ plane facing +Y; two-sided gives a back face facing -Y as well.
MeshData MakeQuad(glm::vec2 size, glm::vec4 color, bool twoSided = false);

/// Appends part to target with every position moved by transform; normals follow the inverse
/// transpose and a mirroring transform flips the winding, so the part stays front-facing.
void AppendTransformed(MeshData& target, const MeshData& part, const glm::mat4& transform);

/// Copy of mesh in which every triangle has its own corners and the face normal, for a faceted
/// look. Degenerate triangles keep the normals they had.
MeshData FlatShaded(const MeshData& mesh);

}  // namespace engine
