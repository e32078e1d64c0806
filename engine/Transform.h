#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are computed
// through the parent chain on demand; hierarchies are shallow, so nothing is cached.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        Wrote();
    }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat r) {
        localRotation_ = glm::normalize(r);
        Wrote();
    }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        Wrote();
    }
    /// Local rotation as Euler angles in degrees (x, y, z).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    // World pose. A root's is its local one, read in place (defined in SceneObject.h, which
    // knows the parent): the physics reads every body's pose several times a step.
    inline glm::vec3 Position() const;
    void SetPosition(glm::vec3 worldPosition);
    inline glm::quat Rotation() const;
    void SetRotation(glm::quat worldRotation);
    /// Both at once, as SetRotation then SetPosition would set them (the physics' read-back).
    void SetPose(glm::vec3 worldPosition, glm::quat worldRotation);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;

    /// The object's +Z axis in world space (its facing direction).
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    /// Turns about `axis` by `degrees`, the axis taken in the object's own frame or the world's.
    void Rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
    void Translate(glm::vec3 offset, Space space = Space::Self);

    /// Copies the values of another transform (used when cloning objects).
    void CopyFrom(const Transform& other);

    // The physics watches the poses its bodies hang on: a body's own and its ancestors'. A write
    // to a watched pose (or a watched object given a new parent) counts on its world's clock
    // (World::WatchedPoseWrites), and a step in which the clock stood still reads no body's pose.
    /// Watches this pose for a body of its own, and its ancestors' for a body below them.
    void WatchForBody();
    /// The body is gone; the ancestors stay watched (a spare count costs one walk, no more).
    void UnwatchOwnBody() { watch_ &= static_cast<uint8_t>(~OWN_BODY); }
    /// A body hangs somewhere below this object.
    bool WatchedBelow() const { return (watch_ & BODY_BELOW) != 0; }
    /// A watched object took a new parent: its new ancestors are watched from now on.
    void Reparented();

  private:
    static constexpr uint8_t OWN_BODY = 1, BODY_BELOW = 2;
    void Wrote() {
        if (watch_ != 0) CountWrite();
    }
    void CountWrite() const;
    void WatchAncestors();

    glm::vec3 ParentedPosition() const;
    glm::quat ParentedRotation() const;

    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    uint8_t watch_ = 0;  // OWN_BODY, BODY_BELOW
};

}  // namespace engine
