#pragma once
// A perspective camera: it looks along its object's forward (+Z) axis with its up (+Y) axis up,
// as the renderer draws it. Screen points are pixels with the origin bottom left. The main camera
// is the first active object tagged "MainCamera" that has an enabled camera.

#include "engine/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// A half-line from `origin` along the unit `direction`.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

class Camera final : public ClonableComponent<Camera> {
  public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";
    /// The main camera of the world, or null when no active tagged object has one.
    static Camera* Main(World& world);

    /// Width over height of the screen (1 when the platform reports no size).
    float Aspect() const;
    glm::vec2 ScreenSize() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    /// Pixels (x, y) and the distance in front of the camera (z, negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
    /// The ray from the camera through a screen point (pixels), starting on the near plane.
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
};

}  // namespace engine
