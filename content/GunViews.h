#pragma once
// Where a viewing camera stands to show one gun: a three-quarter view of the gun's left side with
// the muzzle still towards the viewer, close enough that the gun fills most of the screen's width,
// and the pane the shots crack just in front of the muzzle, so that every shot lands on screen.

#include "content/assets/GunModels.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace content {

/// One viewing distance: how far in front of the lens the pane lies, and the lens's angles.
struct ViewLens {
    float paneDistance = 0.45f;  ///< metres from the lens to the pane the shots meet
    float azimuth = 55.0f;       ///< degrees between the barrel and the line to the viewer
    float elevation = 16.0f;     ///< degrees the viewer looks down onto the gun
    /// How far behind the pane the gun's nearest point stays, as a share of the pane's distance:
    /// close, so that a shot fired across the view still lands on its visible part.
    float muzzleGap = 0.05f;
};

/// The three viewing distances: the pane moves out with the camera, so a far camera stands back.
inline constexpr ViewLens CLOSE_LENS{0.45f, 55.0f, 10.0f};
inline constexpr ViewLens MEDIUM_LENS{0.6f};
inline constexpr ViewLens FAR_LENS{0.8f};

/// How much of the screen a gun takes: the lens widens or narrows to the screen's shape.
inline constexpr float WIDTH_SHARE = 0.6f;
/// At most, for guns that are tall for their length.
inline constexpr float HEIGHT_SHARE = 0.86f;
/// The screen shapes a view must suit (shots landing on screen): desktop and phone.
inline constexpr float FITTED_ASPECTS[] = {16.0f / 9.0f, 19.5f / 9.0f};

/// A camera pose in world space, and what the gun covers of the view from there.
struct GunView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The gun's width and height across the view, as tangents of the angles they cover.
    glm::vec2 extent{1.0f};
};

/// The vertical field of view, in degrees, that shows `extent` at the shares above on a screen
/// of that width over height.
float FieldOfViewFor(glm::vec2 extent, float aspect);

/// The view of `model` placed in the world by `gunToWorld`, through `lens`.
GunView FitGunView(const GunModel& model, const glm::mat4& gunToWorld, const ViewLens& lens);

}  // namespace content
