#pragma once
// The user-interface subsystem: routes the mouse and touches to widgets and tells the renderer what
// to draw. At the start of every frame (before physics and the frame steps) each pointer that went
// down is given to the topmost active widget under it that takes touches (later canvases by sort
// order, later objects in hierarchy order are on top); the nearest Button on that widget or its
// parents gets pointer-down, and when the same pointer lifts it gets pointer-up and, if the pointer
// is still over the button, the press. Pointer id -1 is the mouse, others are finger ids.

#include "engine/Input.h"
#include "engine/Subsystem.h"
#include "engine/ui/RectLayout.h"

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Button;
class Canvas;
class Image;
class Text;
class RawImage;

/// One widget to draw: its object, its image and/or text, its screen rectangle.
struct UiDrawItem {
    const SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    const Image* image = nullptr;  ///< null when the object shows no enabled image
    const Text* text = nullptr;    ///< null when the object shows no enabled text
    /// Null unless the object shows an enabled raw image with a render texture.
    const RawImage* rawImage = nullptr;
    UiRect rect;
    /// Reference pixels to screen pixels (for font sizes).
    float scale = 1.0f;
    /// True for canvases drawn behind the 3D view.
    bool behindScene = false;
};

/// Something drawn over every canvas from outside the scene (an ad strip, a system bar). The
/// canvases are laid out clear of the band it reserves at the bottom or top edge of the screen, and
/// a pointer that goes down on it while it takes taps is its own: no widget and no pick in the 3D
/// view under it ever sees that pointer.
struct ScreenOverlay {
    /// Its rectangle on a screen of this size (pixels, origin bottom left); an empty one reserves
    /// nothing.
    std::function<UiRect(glm::vec2 screen)> area;
    /// True while it is on screen to be tapped (its band may be kept free before it shows).
    std::function<bool()> takesTaps;
    /// A pointer went down on it.
    std::function<void()> tapped;
};

class UiSystem final : public Subsystem {
  public:
    /// The world's UI subsystem, added on first use.
    static UiSystem& Of(World& world);

    /// The screen centre of the active object of that name (first in hierarchy order), if any.
    std::optional<glm::vec2> ControlCentre(std::string_view name) const;
    /// True when, in this frame, a pointer went down over a widget that takes touches: picks in
    /// the 3D view under a control should not happen.
    bool PointerTakenThisFrame() const { return takenThisFrame_; }
    /// The topmost active widget object that takes touches under `point`, or null.
    SceneObject* WidgetAt(glm::vec2 point) const;
    /// Every shown widget in draw order (back to front): canvases by sort order, then hierarchy.
    /// Valid until the next call.
    const std::vector<UiDrawItem>& DrawList() const;
    /// The screen size the layout resolves against (the platform's).
    glm::vec2 ScreenSize() const;

    /// Adds an overlay; the id removes it.
    int AddOverlay(ScreenOverlay overlay);
    void RemoveOverlay(int id);
    /// The part of a screen of this size that canvases lay out in: all of it less the bands that
    /// overlays reserve along its bottom and top edges. Canvases scale their reference pixels to
    /// it, so a layout that fits the reference screen fits whatever an overlay leaves.
    UiRect SafeArea(glm::vec2 screen) const;
    /// True when `point` is on an overlay that takes taps now.
    bool OverlayAt(glm::vec2 point) const;

    void FrameStart(World& world) override;

  private:
    explicit UiSystem(World& world) : world_(world) {}
    void Collect(bool touchableOnly, std::vector<UiDrawItem>& items) const;
    void PointerDown(int pointer, glm::vec2 point);
    void PointerUp(int pointer, glm::vec2 point, bool cancelled);
    /// Gives pointers that go down on an overlay to it and takes them out of this frame's input.
    void RouteOverlayTaps(Input& input);

    World& world_;
    bool takenThisFrame_ = false;
    std::map<int, Ref<Button>> pressed_;
    std::map<int, ScreenOverlay> overlays_;
    int nextOverlay_ = 1;
    // Kept between frames so that a frame's walks allocate nothing once they have their size.
    mutable std::vector<const Canvas*> canvases_;
    mutable std::vector<UiDrawItem> drawItems_;
    mutable std::vector<UiDrawItem> touchItems_;
    std::vector<Touch> touches_;
};

}  // namespace engine
