#include "platform/sdl/GlFunctions.h"

#include <SDL2/SDL.h>

namespace platform::gl {

#define GUNSIM_GL_DEFINE(type, name) type name = nullptr;
GUNSIM_GL_FUNCTIONS(GUNSIM_GL_DEFINE)
#undef GUNSIM_GL_DEFINE

bool Load(const char*& missing) {
    // The pointer comes back untyped from the driver; its type is the one the registry gives.
#define GUNSIM_GL_LOAD(type, name)                                    \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (name == nullptr) {                                            \
        missing = "gl" #name;                                         \
        return false;                                                 \
    }
    GUNSIM_GL_FUNCTIONS(GUNSIM_GL_LOAD)
#undef GUNSIM_GL_LOAD
    missing = nullptr;
    return true;
}

}  // namespace platform::gl
