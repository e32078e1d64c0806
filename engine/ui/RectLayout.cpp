#include "engine/ui/RectLayout.h"

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

UiAnchors UiAnchors::Stretch() {
    UiAnchors layout;
    layout.anchorMin = glm::vec2(0.0f);
    layout.anchorMax = glm::vec2(1.0f);
    layout.size = glm::vec2(0.0f);
    return layout;
}

UiAnchors UiAnchors::At(glm::vec2 anchor, glm::vec2 boxSize, glm::vec2 offset) {
    UiAnchors layout;
    layout.anchorMin = anchor;
    layout.anchorMax = anchor;
    layout.size = boxSize;
    layout.position = offset;
    return layout;
}

UiRect UiAnchors::Resolve(const UiRect& parent, float scale) const {
    const glm::vec2 lo = parent.min + parent.size * anchorMin;
    const glm::vec2 hi = parent.min + parent.size * anchorMax;
    UiRect rect;
    rect.size = (hi - lo) + size * scale;
    // A negative size would flip the rectangle; an empty one takes no touches and draws nothing.
    rect.size = glm::max(rect.size, glm::vec2(0.0f));
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + position * scale;
    rect.min = pivotAt - rect.size * pivot;
    return rect;
}

namespace {

// Lays out `at` inside its parents, from the canvas above it down (parents first; a recursion
// rather than a list of the chain: controls ask every frame); false when no canvas is above.
bool ResolveInCanvas(const SceneObject* at, glm::vec2 screenSize, UiRect& rect, float& scale) {
    if (at == nullptr) return false;
    if (const auto* canvas = at->GetComponent<Canvas>()) {
        rect = UiRect{glm::vec2(0.0f), screenSize};
        // Canvases lay out in what the screen's overlays leave free.
        if (const World* world = at->GetWorld()) {
            if (const auto* ui = world->GetSubsystem<UiSystem>()) rect = ui->SafeArea(screenSize);
        }
        scale = canvas->ScaleFactor(rect.size);
        return true;
    }
    if (!ResolveInCanvas(at->Parent(), screenSize, rect, scale)) return false;
    if (const auto* layout = at->GetComponent<RectLayout>()) rect = layout->Resolve(rect, scale);
    return true;
}

}  // namespace

UiRect ResolveRect(const SceneObject& object, glm::vec2 screenSize) {
    UiRect rect;
    float scale = 1.0f;
    if (!ResolveInCanvas(&object, screenSize, rect, scale))
        return UiRect{glm::vec2(0.0f), screenSize};
    return rect;
}

}  // namespace engine
