#pragma once
// A collision shape on a scene object. Without a rigid body on the same object the collider is
// fixed to its transform (moved along when the transform moves); with one it is simulated.
// One collider per object: the first enabled one counts.

#include "engine/Component.h"

#include <glm/vec3.hpp>

namespace engine {

enum class ColliderShape { Box, Sphere, Capsule };

class Collider final : public ClonableComponent<Collider> {
  public:
    ColliderShape shape = ColliderShape::Box;
    /// Offset of the shape from the object's origin, in its own axes.
    glm::vec3 center{0.0f};
    /// Box: full edge lengths.
    glm::vec3 size{1.0f};
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule: full height along the object's Y axis, caps included.
    float height = 2.0f;
    /// 0 (no bounce) to 1 (elastic).
    float bounciness = 0.0f;
    float friction = 0.5f;
    /// False: ray casts pass through it (it still collides).
    bool hitByRays = true;
    /// False: only ray casts meet it; bodies pass through and it has no collision events (a pick
    /// target that must not knock casings about).
    bool solid = true;
    /// False on a simulated body: it meets fixed colliders only, never another simulated body
    /// (casings: dozens in the air must not cost collision pairs among themselves).
    bool meetsBodies = true;

    /// A box of full size `boxSize`.
    static Collider Box(glm::vec3 boxSize, glm::vec3 offset = glm::vec3(0.0f));
    static Collider Sphere(float sphereRadius, glm::vec3 offset = glm::vec3(0.0f));
    static Collider Capsule(float capsuleRadius, float capsuleHeight,
                            glm::vec3 offset = glm::vec3(0.0f));

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
