#include "adsdk/AdSize.h"

namespace adsdk {

int AdSize::WidthOn(int screenWidth) const {
    return smart ? screenWidth : width;
}

int AdSize::HeightOn(int screenHeight) const {
    if (!smart) return height;
    // Short screens (landscape phones) get the slim strip, tablets the tall one, so the ad never
    // takes more than about a tenth of the screen.
    if (screenHeight <= 400) return 32;
    if (screenHeight <= 720) return 50;
    return 90;
}

}  // namespace adsdk
