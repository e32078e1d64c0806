/*
 * Defines the function pointers from the header's list and fills them from the current context. In
 * a browser it also puts a wrapper in place of ShaderSource, so that desktop shader text is
 * rewritten on its way to the driver and callers need not know.
 */
#include "platform/sdl/GlFunctions.h"

#include <SDL2/SDL.h>

namespace platform::gl {

#define GUNSIM_GL_DEFINE(type, name) type name = nullptr;
GUNSIM_GL_FUNCTIONS(GUNSIM_GL_DEFINE)
#undef GUNSIM_GL_DEFINE

#ifdef __EMSCRIPTEN__
namespace {

constexpr const char* DESKTOP_VERSION = "#version 330 core";
constexpr const char* ES_PROLOGUE =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;";

// Holds the context's real function once Load has put ShaderSourceForEs in its place; the wrapper
// ends by calling it.
PFNGLSHADERSOURCEPROC contextShaderSource = nullptr;

void GL_APIENTRY ShaderSourceForEs(GLuint shader, GLsizei count, const GLchar* const* strings,
                                   const GLint* lengths) {
    std::string joined;
    for (GLsizei i = 0; i < count; ++i) {
        // A null `lengths` or a negative entry means the piece ends at its null character, as
        // glShaderSource defines it.
        if (lengths != nullptr && lengths[i] >= 0) {
            joined.append(strings[i], static_cast<size_t>(lengths[i]));
        } else {
            joined.append(strings[i]);
        }
    }
    const std::string text = ForThisContext(joined);
    const GLchar* source = text.c_str();
    contextShaderSource(shader, 1, &source, nullptr);
}

}  // namespace

std::string ForThisContext(const std::string& source) {
    // Only text that begins with the desktop version line is changed, so a shader already written
    // for ES passes through untouched.
    if (source.rfind(DESKTOP_VERSION, 0) != 0) return source;
    return ES_PROLOGUE + source.substr(std::char_traits<char>::length(DESKTOP_VERSION));
}
#else
std::string ForThisContext(const std::string& source) {
    return source;
}
#endif

bool Load(const char*& missing) {
    // The pointer comes back untyped from the driver; its type is the one the registry gives.
#define GUNSIM_GL_LOAD(type, name)                                    \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (name == nullptr) {                                            \
        missing = "gl" #name;                                         \
        return false;                                                 \
    }
    // Stops at the first name not found; pointers loaded before it stay set, the rest keep their
    // former values.
    GUNSIM_GL_FUNCTIONS(GUNSIM_GL_LOAD)
#undef GUNSIM_GL_LOAD
#ifdef __EMSCRIPTEN__
    contextShaderSource = ShaderSource;
    // Must follow the loading above, which fetches the real ShaderSource anew. Saving the wrapper
    // itself would make it call itself without end, even on a second Load.
    ShaderSource = ShaderSourceForEs;
#endif
    missing = nullptr;
    return true;
}

}  // namespace platform::gl
