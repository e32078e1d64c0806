#pragma once
// Where a user-interface object sits on screen. Each object under a canvas takes a rectangle of its
// parent's: anchors pick a sub-rectangle in fractions of the parent (0..1, origin bottom left),
// `size` grows it and `position` moves the pivot, both in the canvas's reference pixels (which the
// canvas scales to the real screen). Equal anchors give a fixed-size box pinned to one point of
// the parent; anchors 0 and 1 stretch with it, so one layout fits 16:9 phones and desktop windows.

#include "engine/Component.h"

#include <glm/vec2.hpp>

namespace engine {

/// A resolved rectangle in screen pixels, origin bottom left.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Centre() const { return min + size * 0.5f; }
    /// Inclusive of the lower edges, exclusive of the upper ones, so neighbours never share a
    /// pixel.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x &&
               point.y < min.y + size.y;
    }
};

/// The placement values of a RectLayout, as plain data (scenes write them, tests resolve them).
struct UiAnchors {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    /// The point of the rectangle that `position` places, in fractions of its own size.
    glm::vec2 pivot{0.5f};
    /// Offset of the pivot from the anchors' reference point, reference pixels.
    glm::vec2 position{0.0f};
    /// Added to the anchors' span, reference pixels (the whole size when the anchors are equal).
    glm::vec2 size{100.0f};

    /// Fills the parent (anchors 0..1, no offsets).
    static UiAnchors Stretch();
    /// A fixed-size box whose centre sits at `anchor` of the parent, moved by `offset`.
    static UiAnchors At(glm::vec2 anchor, glm::vec2 boxSize, glm::vec2 offset = glm::vec2(0.0f));
    /// The rectangle within a parent rectangle, with reference pixels scaled by `scale`.
    UiRect Resolve(const UiRect& parent, float scale) const;
};

/// The component: `object->AddComponent<RectLayout>(UiAnchors::At(...))`.
class RectLayout final : public ClonableComponent<RectLayout>, public UiAnchors {
  public:
    RectLayout() = default;
    explicit RectLayout(const UiAnchors& anchors) : UiAnchors(anchors) {}
    RectLayout(const RectLayout& other) = default;
};

/// The screen rectangle of `object`: its canvas fills the screen less what overlays reserve
/// (UiSystem::SafeArea), each RectLayout below it takes
/// its part of its parent, an object without one takes its parent's whole rectangle. An object
/// under no canvas gets the whole screen.
UiRect ResolveRect(const SceneObject& object, glm::vec2 screenSize);

}  // namespace engine
