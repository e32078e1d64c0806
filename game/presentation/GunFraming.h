#pragma once
// Frames the rack's current gun: a viewing camera stands where the scene fitted it to that gun
// (its place and its turn) and widens or narrows its lens to the screen's shape, so that the gun
// covers the same share of the screen's width on a desktop and on a phone. It moves when it is
// switched on, when the current gun changes and when the screen changes shape.

#include "engine/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace game {

class GunFraming : public engine::Component {
  public:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        /// The gun's width and height across the view from there, as tangents of their angles.
        glm::vec2 extent{1.0f};
    };
    /// One pose per gun, in catalogue order; a gun without one leaves the camera as it is.
    std::vector<Pose> poses;
    /// Of the screen's width the gun covers, unless that would make it taller than `heightShare`
    /// of the screen's height.
    float widthShare = 0.6f;
    float heightShare = 0.8f;

    /// The vertical field of view, in degrees, that shows `extent` at those shares on a screen of
    /// that width over height.
    static float FieldOfView(glm::vec2 extent, float aspect, float widthShare, float heightShare);

    void OnEnable() override;
    void Update() override;

  private:
    void Frame();
    int framed = -1;
    float framedAspect = 0.0f;
};

}  // namespace game
