#include "engine/ui/Image.h"

namespace engine {

float Image::ShownFill() const {
    if (type != ImageType::Filled) return 1.0f;
    if (!(fillAmount > 0.0f)) return 0.0f;  // also catches NaN
    return fillAmount > 1.0f ? 1.0f : fillAmount;
}

}  // namespace engine
