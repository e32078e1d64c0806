#pragma once
// What a collision event tells a component: the other side of the touch and where it touched.

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

/// One point where two colliders touch, in world space.
struct ContactPoint {
    glm::vec3 point{0.0f};
    /// Unit normal of the other collider's surface at the point, facing the receiver.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

/// Delivered to every enabled component of an object whose collider began touching another.
/// The pointers stay valid for the whole fixed step (destruction is deferred to the frame's end).
struct Collision {
    Collider* collider = nullptr;    ///< the collider that was hit (the other side)
    SceneObject* object = nullptr;   ///< its object
    RigidBody* rigidBody = nullptr;  ///< its rigid body, or null for a fixed collider
    /// At least one point for every collision.
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side relative to the receiver.
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine
