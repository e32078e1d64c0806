/*
 * Turns world points into pixels and pixels into world rays, through view and projection matrices
 * built from the transform, the lens fields and the platform's screen size. Nothing is cached
 * here, so a moved camera or resized screen counts at the next call. The two conversions use the
 * same pixel mapping in opposite directions.
 */
#include "engine/render/Camera.h"

#include "engine/Platform.h"
#include "engine/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::Main(World& world) {
    // A tagged object without an enabled camera is passed over, so another one can be chosen.
    SceneObject* object = world.FindWithTag(MAIN_CAMERA_TAG, [](const SceneObject& tagged) {
        const auto* camera = tagged.GetComponent<Camera>();
        return camera != nullptr && camera->Enabled();
    });
    return object == nullptr ? nullptr : object->GetComponent<Camera>();
}

glm::vec2 Camera::ScreenSize() const {
    Platform& platform = GetWorld().GetPlatform();
    return glm::vec2(static_cast<float>(platform.ScreenWidth()),
                     static_cast<float>(platform.ScreenHeight()));
}

float Camera::Aspect() const {
    const glm::vec2 size = ScreenSize();
    return size.x > 0.0f && size.y > 0.0f ? size.x / size.y : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::vec3 eye = t.Position();
    return glm::lookAt(eye, eye + t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(worldPoint, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    const glm::vec2 size = ScreenSize();
    // w is 0 for a point level with the eye; the tiny value avoids dividing by zero.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    // On a screen 800 pixels wide, ndc.x of 0.5 gives 600. View space looks along -z, hence the
    // sign.
    return glm::vec3((ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, -view.z);
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    const glm::vec2 size = ScreenSize();
    const glm::vec2 ndc(size.x > 0.0f ? screenPoint.x / size.x * 2.0f - 1.0f : 0.0f,
                        size.y > 0.0f ? screenPoint.y / size.y * 2.0f - 1.0f : 0.0f);
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // Unprojecting generally leaves w other than 1, so divide before subtracting the points.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
    return ray;
}

}  // namespace engine
