/*
 * Forces gather in two pending vectors until a physics step takes them, while velocities go
 * straight through the PhysicsWorld. An inactive or disabled body ignores new forces and reports
 * zero velocity. Enabling or disabling makes the physics re-read the object.
 */
#include "engine/physics/RigidBody.h"

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

namespace engine {

void RigidBody::AddForce(glm::vec3 force) {
    if (!IsActiveAndEnabled()) return;
    // Read before adding: the physics is told only when pending goes from nothing to something.
    const bool listed = HasPending();
    pendingForce_ += force;
    if (World* world = Object().GetWorld(); world != nullptr && !listed)
        PhysicsWorld::Of(*world).ForceAdded(*this);
}

void RigidBody::AddRelativeForce(glm::vec3 localForce) {
    AddForce(GetTransform().Rotation() * localForce);
}

void RigidBody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint) {
    if (!IsActiveAndEnabled()) return;
    const bool listed = HasPending();
    pendingForce_ += force;
    // An arm of 2 along x with a force of 3 along y gives a torque of 6 about z.
    pendingTorque_ += glm::cross(worldPoint - GetTransform().Position(), force);
    if (World* world = Object().GetWorld(); world != nullptr && !listed)
        PhysicsWorld::Of(*world).ForceAdded(*this);
}

glm::vec3 RigidBody::Velocity() const {
    if (!IsActiveAndEnabled()) return glm::vec3(0.0f);
    return PhysicsWorld::Of(GetWorld()).VelocityOf(*this);
}

void RigidBody::SetVelocity(glm::vec3 velocity) {
    if (!IsActiveAndEnabled()) return;
    PhysicsWorld::Of(GetWorld()).SetVelocityOf(*this, velocity);
}

glm::vec3 RigidBody::AngularVelocity() const {
    if (!IsActiveAndEnabled()) return glm::vec3(0.0f);
    return PhysicsWorld::Of(GetWorld()).AngularVelocityOf(*this);
}

void RigidBody::OnEnable() {
    PhysicsWorld::Of(GetWorld()).Refresh(Object());
}

void RigidBody::OnDisable() {
    // Otherwise old forces would act after re-enabling.
    ClearPending();
    PhysicsWorld::Of(GetWorld()).Refresh(Object());
}

}  // namespace engine
