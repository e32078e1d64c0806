/*
 * The factories set just the fields their shape uses and leave the rest at their defaults;
 * enabling or disabling a collider asks the physics world to refresh its object's body.
 */
#include "engine/physics/Collider.h"

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider Collider::Box(glm::vec3 boxSize, glm::vec3 offset) {
    Collider c;
    c.shape = ColliderShape::Box;
    c.size = boxSize;
    c.center = offset;
    return c;
}

Collider Collider::Sphere(float sphereRadius, glm::vec3 offset) {
    Collider c;
    c.shape = ColliderShape::Sphere;
    c.radius = sphereRadius;
    c.center = offset;
    return c;
}

Collider Collider::Capsule(float capsuleRadius, float capsuleHeight, glm::vec3 offset) {
    Collider c;
    c.shape = ColliderShape::Capsule;
    c.radius = capsuleRadius;
    // Caps count in the height: at unit scale, radius 0.5 and height 2 give a straight middle of
    // 1.
    c.height = capsuleHeight;
    c.center = offset;
    return c;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(GetWorld()).Refresh(Object());
}
void Collider::OnDisable() {
    PhysicsWorld::Of(GetWorld()).Refresh(Object());
}

}  // namespace engine
