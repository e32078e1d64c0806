#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are computed
// through the parent chain on demand; hierarchies are shallow, so nothing is cached.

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
    void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat r) { localRotation_ = glm::normalize(r); }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) { localScale_ = s; }
    /// Local rotation as Euler angles in degrees (x, y, z).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    // World pose. A root's is its local one, read in place (defined in SceneObject.h, which
    // knows the parent): the physics reads every body's pose several times a step.
    inline glm::vec3 Position() const;
    void SetPosition(glm::vec3 worldPosition);
    inline glm::quat Rotation() const;
    void SetRotation(glm::quat worldRotation);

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

  private:
    glm::vec3 ParentedPosition() const;
    glm::quat ParentedRotation() const;

    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
