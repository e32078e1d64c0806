/*
 * Puts the camera on the current gun's pose and works out its lens from the pose's extent, again
 * whenever the gun index or the camera's aspect differs from the one last framed.
 */
#include "game/presentation/GunFraming.h"

#include "engine/render/Camera.h"
#include "engine/SceneObject.h"
#include "game/weapons/GunHandler.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

// The larger of the two tangents wins, so neither share is exceeded: an extent of 1.2 by 0.4 at
// aspect 2 with shares 0.6 and 0.8 gives 0.5 and 0.25, hence about 53 degrees. The lower bounds
// avoid a division by zero.
float GunFraming::FieldOfView(glm::vec2 extent, float aspect, float widthShare, float heightShare) {
    const float tangent =
        std::max(extent.x / (2.0f * std::max(aspect, 0.1f) * std::max(widthShare, 0.01f)),
                 extent.y / (2.0f * std::max(heightShare, 0.01f)));
    return glm::degrees(2.0f * std::atan(tangent));
}

void GunFraming::OnEnable() {
    Frame();
}

void GunFraming::Update() {
    const auto* lens = Object().GetComponent<engine::Camera>();
    if (framed != GunHandler::index || (lens != nullptr && lens->Aspect() != framedAspect)) Frame();
}

void GunFraming::Frame() {
    framed = GunHandler::index;
    if (framed < 0 || static_cast<size_t>(framed) >= poses.size()) return;
    const Pose& pose = poses[static_cast<size_t>(framed)];
    engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(pose.position);
    transform.SetLocalRotation(pose.rotation);
    if (auto* lens = Object().GetComponent<engine::Camera>()) {
        framedAspect = lens->Aspect();
        lens->fieldOfView = FieldOfView(pose.extent, framedAspect, widthShare, heightShare);
    }
}

}  // namespace game
