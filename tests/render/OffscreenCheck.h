#pragma once
// When a rendering test may skip: only when the machine truly has no offscreen GL 3.3 context.

#include <string>

#include "platform/sdl/SdlPlatform.h"

namespace rendertest {

/// True for the errors of a machine without an offscreen OpenGL 3.3 core context; other errors
/// (no font, a shader that does not compile) are faults and must fail.
inline bool IsMissingGl(const std::string& error) {
    return error.rfind("cannot start the video", 0) == 0 ||
           error.rfind("cannot open a window", 0) == 0 ||
           error.rfind("no OpenGL 3.3 core context", 0) == 0;
}

}  // namespace rendertest
