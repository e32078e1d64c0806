#pragma once
// A simulated body: the physics moves its object under gravity, forces and contacts, in fixed
// steps of 1/50 s. Forces added between steps act during the next step (the default force mode:
// a force of F on mass m changes the velocity by F / m per second of it), then they are cleared.
// Destroying the component (World::DestroyComponent) leaves the object fixed where it is.

#include "engine/Component.h"

#include <glm/vec3.hpp>

namespace engine {

class RigidBody final : public ClonableComponent<RigidBody> {
  public:
    float mass = 1.0f;
    bool useGravity = true;
    /// Linear damping per second (0: none).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    /// Swept (continuous) collision: the body is tested along its whole motion each step, so
    /// that a small fast one (an arrow) cannot pass through a thin collider between two steps.
    /// Off, it is met where each step leaves it, which is far cheaper and enough for anything
    /// that moves less in a step than the thickness it could pass through (casings on a floor).
    bool continuous = false;

    /// Adds a force through the centre of mass, in world axes, for the next fixed step.
    void AddForce(glm::vec3 force);
    /// As AddForce, with the force given in the object's own axes.
    void AddRelativeForce(glm::vec3 localForce);
    /// Adds a force at a world point: it pushes and, off the centre, turns the body.
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint);

    /// Velocity in world units per second (0 while the body is not simulated).
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;

    /// Forces waiting for the next step (the physics takes and clears them).
    glm::vec3 PendingForce() const { return pendingForce_; }
    glm::vec3 PendingTorque() const { return pendingTorque_; }
    /// Something pending: the physics was told of it when it stopped being nothing (a body
    /// given forces every frame is listed once a step).
    bool HasPending() const {
        return pendingForce_ != glm::vec3(0.0f) || pendingTorque_ != glm::vec3(0.0f);
    }
    void ClearPending() {
        pendingForce_ = glm::vec3(0.0f);
        pendingTorque_ = glm::vec3(0.0f);
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingTorque_{0.0f};
};

}  // namespace engine
