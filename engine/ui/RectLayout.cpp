#include "engine/ui/RectLayout.h"

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <vector>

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

UiRect ResolveRect(const SceneObject& object, glm::vec2 screenSize) {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        if (const auto* c = at->GetComponent<Canvas>()) {
            canvas = c;
            break;
        }
        chain.push_back(at);
    }
    UiRect rect{glm::vec2(0.0f), screenSize};
    if (canvas == nullptr) return rect;
    // Canvases lay out in what the screen's overlays leave free.
    if (const World* world = object.GetWorld()) {
        if (const auto* ui = world->GetSubsystem<UiSystem>()) rect = ui->SafeArea(screenSize);
    }
    const float scale = canvas->ScaleFactor(rect.size);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const auto* layout = (*it)->GetComponent<RectLayout>())
            rect = layout->Resolve(rect, scale);
    }
    return rect;
}

}  // namespace engine
