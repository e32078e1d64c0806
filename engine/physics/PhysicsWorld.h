#pragma once
// The physics subsystem (on Bullet): keeps a body for every object with an enabled collider or
// rigid body, steps it at the world's fixed step, writes simulated poses back to the transforms,
// and delivers collision events (Component::OnCollision) to both sides when two colliders begin
// to touch. Fixed colliders follow their transforms; ray casts see the transforms of the moment.
// Events are delivered after the step; a handler may destroy, re-parent or switch off anything.

#include "engine/Subsystem.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

/// What a ray cast met.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The collider's object (null when nothing was hit).
    SceneObject* object = nullptr;
};

class PhysicsWorld final : public Subsystem {
  public:
    /// The world's physics, added on first use.
    static PhysicsWorld& Of(World& world);
    ~PhysicsWorld() override;

    /// The nearest collider along the ray within `maxDistance`; false (hit cleared) for none.
    /// Colliders on `ignore` (a camera casting through its own pane, say) are passed through.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 const SceneObject* ignore = nullptr);
    void SetGravity(glm::vec3 gravity);
    glm::vec3 Gravity() const;
    /// Objects with a physics body now (fixed or simulated).
    size_t BodyCount() const;

    /// Re-reads the object's collider and rigid body (their hooks call this).
    void Refresh(SceneObject& object);
    glm::vec3 VelocityOf(const RigidBody& body) const;
    void SetVelocityOf(const RigidBody& body, glm::vec3 velocity);
    glm::vec3 AngularVelocityOf(const RigidBody& body) const;
    /// A body was given a force for the next step (RigidBody::AddForce): the step takes the
    /// pending forces of these bodies, and of those made since the last step.
    void ForceAdded(const RigidBody& body);
    /// Whether the object's body is simulated this step: false once it has come to rest and
    /// gone to sleep (or when it has no body).
    bool IsAwake(const SceneObject& object) const;

    void FixedStep(World& world, double step) override;
    void ComponentDestroyed(Component& component) override;
    void CreationBegins(World& world) override;
    void CreationEnds(World& world) override;

  private:
    explicit PhysicsWorld(World& world);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
