/*
 * Gives each device kind a fixed lower-case name; a value outside the enumerators reads as
 * "desktop".
 */
#include "engine/Platform.h"

namespace engine {

const char* PlatformKindName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Android:
            return "android";
        case PlatformKind::IPhone:
            return "iphone";
        case PlatformKind::Desktop:
            return "desktop";
    }
    return "desktop";
}

}  // namespace engine
