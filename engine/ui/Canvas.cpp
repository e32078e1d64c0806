#include "engine/ui/Canvas.h"

#include "engine/World.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return 1.0f;
    // Blending in log space keeps a 2x wider and 2x taller screen symmetric around the reference.
    const float byWidth = std::log2(screenSize.x / referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution.y);
    const float t = matchHeight < 0.0f ? 0.0f : (matchHeight > 1.0f ? 1.0f : matchHeight);
    return std::exp2(byWidth + (byHeight - byWidth) * t);
}

void Canvas::OnCreate() {
    UiSystem::Of(GetWorld());
}

}  // namespace engine
