#pragma once
// A canvas: the scene object at the top of a user-interface tree. Its rectangle is the screen; its
// widgets draw in hierarchy order (later ones on top). Canvases draw in the order of `sortOrder`,
// then in hierarchy order; a negative `sortOrder` draws behind the 3D view, otherwise in front.

#include "engine/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class Canvas final : public ClonableComponent<Canvas> {
  public:
    /// Behind the 3D view when negative ("BackCanvas" uses -1, "Canvas" 0).
    int sortOrder = 0;
    /// The screen size the layouts are written for; real screens scale from it.
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    /// 0 scales by width, 1 by height, between blends the two (logarithmically).
    float matchHeight = 1.0f;

    bool BehindScene() const { return sortOrder < 0; }
    /// Reference pixels to screen pixels for a screen of that size.
    float ScaleFactor(glm::vec2 screenSize) const;

    /// Makes sure the world routes pointers to user-interface widgets.
    void OnCreate() override;
};

}  // namespace engine
