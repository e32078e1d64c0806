#pragma once
// A picture of a scene object's meshes for the interface (the selection cards' guns): its parts
// as the object holds them when the picture is taken, seen from one side through a camera fitted
// to them, for the renderer to draw once into a texture.

#include <glm/vec3.hpp>
#include <glm/vec2.hpp>

#include <memory>

#include "engine/render/DrawList.h"

namespace engine {

class SceneObject;

struct PictureView {
    /// Where the camera stands, seen from the object, in the object's own frame (any length).
    glm::vec3 from{-1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    /// The largest the texture may be; the picture takes the meshes' proportions within it.
    glm::ivec2 maxTexels{384, 128};
    /// Share of the picture's width and height left free on each side of the meshes.
    float margin = 0.05f;
};

/// The object's meshes and those of its active descendants (enabled mesh renderers), framed by an
/// orthographic camera; null when it shows no mesh. Plain data: safe on a scene-building thread.
std::shared_ptr<const RenderTexture> PictureOf(const SceneObject& object, const PictureView& view);

}  // namespace engine
