/*
 * Holds a pose as parent-relative values and derives world values by walking up the parents. World
 * setters convert into the parent's frame, store the local result and then call Wrote(), which
 * counts the write only if a watch bit is set. Positions pass through full matrices but rotations
 * combine alone, so an ancestor's scale moves a child without entering its rotation.
 */
#include "engine/Transform.h"

#include "engine/SceneObject.h"
#include "engine/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Derived from the quaternion, so angles can differ from those set: 370 about x reads back as
// about 10.
glm::vec3 Transform::LocalEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = glm::quat(glm::radians(degrees));
    Wrote();
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorld() const {
    const SceneObject* parent = owner_->Parent();
    if (parent == nullptr) return LocalMatrix();
    return parent->GetTransform().LocalToWorld() * LocalMatrix();
}

// Needs a parent, as the pointer is used unchecked.
glm::vec3 Transform::ParentedPosition() const {
    const SceneObject* parent = owner_->Parent();
    return glm::vec3(parent->GetTransform().LocalToWorld() * glm::vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(glm::vec3 worldPosition) {
    const SceneObject* parent = owner_->Parent();
    if (parent == nullptr) {
        localPosition_ = worldPosition;
    } else {
        // Ancestor scales must be nonzero for this inverse. Under an unrotated parent at x = 10
        // with scale 2, world x = 14 is stored as 2.
        const glm::mat4 inverse = glm::inverse(parent->GetTransform().LocalToWorld());
        localPosition_ = glm::vec3(inverse * glm::vec4(worldPosition, 1.0f));
    }
    Wrote();
}

glm::quat Transform::ParentedRotation() const {
    const SceneObject* parent = owner_->Parent();
    return parent->GetTransform().Rotation() * localRotation_;
}

void Transform::SetRotation(glm::quat worldRotation) {
    const SceneObject* parent = owner_->Parent();
    if (parent == nullptr) {
        localRotation_ = glm::normalize(worldRotation);
    } else {
        localRotation_ =
            glm::normalize(glm::inverse(parent->GetTransform().Rotation()) * worldRotation);
    }
    Wrote();
}

void Transform::SetPose(glm::vec3 worldPosition, glm::quat worldRotation) {
    // A watched child counts two writes here, one per setter; a watched root counts one.
    if (owner_->Parent() != nullptr) {
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        return;
    }
    localRotation_ = glm::normalize(worldRotation);
    localPosition_ = worldPosition;
    Wrote();
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space space) {
    // The axis may have any length except zero.
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * turn);
        Wrote();
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Translate(glm::vec3 offset, Space space) {
    if (space == Space::Self) {
        // The offset is rotated but not scaled, so it stays in world units.
        SetPosition(Position() + Rotation() * offset);
    } else {
        SetPosition(Position() + offset);
    }
}

// The watch bits and owner stay this object's own.
void Transform::CopyFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    Wrote();
}

void Transform::CountWrite() const {
    if (World* world = owner_->GetWorld()) world->CountWatchedPoseWrite();
}

void Transform::WatchAncestors() {
    for (SceneObject* p = owner_->Parent(); p != nullptr; p = p->Parent()) {
        Transform& t = p->GetTransform();
        // Holds because BODY_BELOW is never cleared and Reparented() marks the new chain.
        if ((t.watch_ & BODY_BELOW) != 0) break;  // and so are its ancestors
        t.watch_ |= BODY_BELOW;
    }
}

void Transform::WatchForBody() {
    watch_ |= OWN_BODY;
    WatchAncestors();
}

// Must run once the new parent is set; the move changes the world pose without a local write, so
// it is counted here.
void Transform::Reparented() {
    if (watch_ == 0) return;
    WatchAncestors();
    CountWrite();
}

}  // namespace engine
