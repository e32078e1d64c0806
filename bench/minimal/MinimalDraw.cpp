// The floor under the game's offscreen pictures: the least an SDL2/OpenGL 3.3 program does to
// draw a frame like the game's firing frame on the same driver, with nothing of the game in it:
// the same size, draw calls and triangles (the benchmark reads them from the game's own run),
// the opaque part depth tested and lit per pixel over the whole frame, the blended part a band
// over the lower third shaded by a rounded box's distance, as the interface is.
//   gunsim_minimal_draw --frames N [--draws D --triangles T --blended-draws BD
//                       --blended-triangles BT]      prints "frame X ms mean"
//   gunsim_minimal_draw --first-picture              first frame read back, then exit
// Counts are of the whole frame, the blended ones included; left out, one quad over the frame.

#include <SDL.h>

#include <GL/glcorearb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/FiringFrame.h"

namespace {

#define MINIMAL_GL(X)                                            \
    X(PFNGLVIEWPORTPROC, Viewport)                               \
    X(PFNGLCLEARCOLORPROC, ClearColor)                           \
    X(PFNGLCLEARPROC, Clear)                                     \
    X(PFNGLENABLEPROC, Enable)                                   \
    X(PFNGLDISABLEPROC, Disable)                                 \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                             \
    X(PFNGLFINISHPROC, Finish)                                   \
    X(PFNGLREADPIXELSPROC, ReadPixels)                           \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)

#define DECLARE(type, name) type gl##name = nullptr;
MINIMAL_GL(DECLARE)
#undef DECLARE

bool LoadGl() {
    bool ok = true;
#define LOAD(type, name)                                                  \
    gl##name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    ok = ok && gl##name != nullptr;
    MINIMAL_GL(LOAD)
#undef LOAD
    return ok;
}

// The scene's shader: per-pixel light of the kind the game's meshes get (a key and a fill light,
// a sky-to-ground ambient, a specular highlight, a rim, gamma on the way out).
const char* SCENE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
uniform float turn;
out vec3 world;
out vec3 facing;
out vec4 tint;
void main() {
    float c = cos(turn), s = sin(turn);
    facing = vec3(c * normal.x + s * normal.z, normal.y, -s * normal.x + c * normal.z);
    world = position;
    tint = colour;
    gl_Position = vec4(position, 1.0);
}
)";
const char* SCENE_FRAGMENT = R"(#version 330 core
in vec3 world;
in vec3 facing;
in vec4 tint;
out vec4 colour;
void main() {
    const vec3 key = normalize(vec3(0.3, 0.8, 0.5));
    const vec3 fill = normalize(vec3(-0.6, -0.2, 0.4));
    vec3 n = normalize(facing);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(vec3(0.0, 0.0, 2.0) - world);
    float k = max(dot(n, key), 0.0);
    float f = max(dot(n, fill), 0.0);
    vec3 ambient = mix(vec3(0.2, 0.18, 0.16), vec3(0.35, 0.4, 0.45), 0.5 + 0.5 * n.y);
    float spec = pow(max(dot(n, normalize(key + v)), 0.0), 24.0) * k * 0.4;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.1;
    vec3 lit = tint.rgb * (ambient + k * vec3(1.0, 0.95, 0.9) + f * vec3(0.3, 0.35, 0.45))
             + vec3(spec) + vec3(rim);
    colour = vec4(pow(clamp(lit, 0.0, 1.0), vec3(1.0 / 2.2)), tint.a);
}
)";
// The blended share is shaded as the game's interface is: a rounded box's distance per pixel.
const char* PANEL_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
out vec2 local;
out vec4 tint;
void main() {
    local = normal.xy;
    tint = colour;
    gl_Position = vec4(position, 1.0);
}
)";
const char* PANEL_FRAGMENT = R"(#version 330 core
in vec2 local;
in vec4 tint;
out vec4 colour;
void main() {
    vec2 halfSize = vec2(40.0, 24.0);
    float r = 8.0;
    vec2 q = abs(local) - halfSize + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float cover = clamp(0.5 - d, 0.0, 1.0);
    vec4 c = tint;
    c.rgb *= 0.86 + 0.26 * clamp(local.y / halfSize.y * 0.5 + 0.5, 0.0, 1.0);
    c = mix(c, vec4(1.0, 1.0, 1.0, 0.8), clamp(d + 2.5, 0.0, 1.0));
    colour = vec4(c.rgb, c.a * cover);
}
)";

GLuint Shader(GLenum kind, const char* text) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

GLuint Program(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(program);
    return program;
}

// `triangles` triangles as a grid of quads (two triangles each) over the part of the frame
// between heights `bottom` and `top` (-1 to 1), every pixel of it covered once; position, normal
// and colour per vertex. The panel's "normal" carries the pixel's place in its box instead.
std::vector<float> Grid(int triangles, float bottom, float top, float depth, float alpha,
                        bool panel) {
    const float share = (top - bottom) / 2.0f;
    const int quads = (triangles + 1) / 2;
    const double aspect = 16.0 / 9.0 / static_cast<double>(share);
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(quads * aspect))));
    const int rows = (quads + columns - 1) / columns;
    const float w = 2.0f / static_cast<float>(columns);
    const float h = (top - bottom) / static_cast<float>(rows);
    std::vector<float> v;
    v.reserve(static_cast<size_t>(triangles) * 30);
    auto vertex = [&](float x, float y, float cx, float cy) {
        const float nx = panel ? (x - cx) / w * 96.0f : 0.3f * std::sin(x * 5.0f);
        const float ny = panel ? (y - cy) / h * 60.0f : 0.3f * std::cos(y * 4.0f);
        v.insert(v.end(), {x, y, depth + 0.1f * x * y, nx, ny, 1.0f, 0.6f, 0.55f, 0.5f, alpha});
    };
    int emitted = 0;
    for (int r = 0; r < rows && emitted < triangles; ++r) {
        for (int c = 0; c < columns && emitted < triangles; ++c) {
            const float x0 = -1.0f + w * static_cast<float>(c), x1 = x0 + w;
            const float y0 = bottom + h * static_cast<float>(r), y1 = y0 + h;
            const float cx = (x0 + x1) / 2.0f, cy = (y0 + y1) / 2.0f;
            vertex(x0, y0, cx, cy);
            vertex(x1, y0, cx, cy);
            vertex(x1, y1, cx, cy);
            if (++emitted == triangles) break;
            vertex(x0, y0, cx, cy);
            vertex(x1, y1, cx, cy);
            vertex(x0, y1, cx, cy);
            ++emitted;
        }
    }
    return v;
}

struct Part {
    GLuint program = 0, vao = 0;
    GLint turn = -1;
    int triangles = 0, draws = 0;
};

Part Upload(const std::vector<float>& data, GLuint program, int triangles, int draws) {
    Part part{program, 0, glGetUniformLocation(program, "turn"), triangles, draws};
    GLuint vbo = 0;
    glGenVertexArrays(1, &part.vao);
    glBindVertexArray(part.vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei STRIDE = 10 * sizeof(float);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, STRIDE, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, STRIDE,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, STRIDE,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    for (GLuint a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    return part;
}

void Draw(const Part& part, float turn) {
    if (part.draws == 0) return;
    glUseProgram(part.program);
    if (part.turn >= 0) glUniform1f(part.turn, turn);
    glBindVertexArray(part.vao);
    const int each = part.triangles / part.draws;
    for (int d = 0; d < part.draws; ++d) {
        const int count = d + 1 < part.draws ? each : part.triangles - each * (part.draws - 1);
        glDrawArrays(GL_TRIANGLES, d * each * 3, count * 3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1;
    bool firstPicture = false;
    int draws = 1, triangles = 2, blendedDraws = 0, blendedTriangles = 0;
    for (int i = 1; i < argc; ++i) {
        auto number = [&](const char* name, int& into) {
            if (i + 1 < argc && std::strcmp(argv[i], name) == 0) into = std::atoi(argv[++i]);
        };
        if (std::strcmp(argv[i], "--first-picture") == 0) firstPicture = true;
        number("--frames", frames);
        number("--draws", draws);
        number("--triangles", triangles);
        number("--blended-draws", blendedDraws);
        number("--blended-triangles", blendedTriangles);
    }
    const int opaqueDraws = draws - blendedDraws, opaqueTriangles = triangles - blendedTriangles;
    if (frames < 1 || opaqueDraws < 1 || opaqueTriangles < opaqueDraws || blendedDraws < 0 ||
        blendedTriangles < blendedDraws || (blendedDraws == 0 && blendedTriangles > 0))
        return 2;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 3;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         bench::FIRING_FRAME_WIDTH, bench::FIRING_FRAME_HEIGHT, SDL_WINDOW_OPENGL);
    if (window == nullptr) return 3;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr || !LoadGl()) return 3;
    SDL_GL_SetSwapInterval(0);

    // The scene fills the frame once, depth tested; the blended share is a band over the lower
    // third of it, drawn after, depth test off, as the interface is.
    const Part scene = Upload(Grid(opaqueTriangles, -1.0f, 1.0f, 0.2f, 1.0f, false),
                              Program(SCENE_VERTEX, SCENE_FRAGMENT), opaqueTriangles, opaqueDraws);
    const Part blended =
        Upload(Grid(blendedTriangles, -1.0f, -1.0f / 3.0f, 0.0f, 0.7f, true),
               Program(PANEL_VERTEX, PANEL_FRAGMENT), blendedTriangles, blendedDraws);
    glViewport(0, 0, bench::FIRING_FRAME_WIDTH, bench::FIRING_FRAME_HEIGHT);

    double total = 0.0;
    std::vector<unsigned char> pixels;
    for (int f = 0; f < frames; ++f) {
        const auto begin = std::chrono::steady_clock::now();
        glClearColor(0.2f, 0.22f, 0.25f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        Draw(scene, 0.01f * static_cast<float>(f));
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Draw(blended, 0.0f);
        if (firstPicture) {
            pixels.resize(static_cast<size_t>(bench::FIRING_FRAME_WIDTH) *
                          bench::FIRING_FRAME_HEIGHT * 4);
            glReadPixels(0, 0, bench::FIRING_FRAME_WIDTH, bench::FIRING_FRAME_HEIGHT, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.data());
        }
        SDL_GL_SwapWindow(window);
        glFinish();  // as the game's offscreen frame does, so the time is the frame's whole cost
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                     .count();
    }
    std::fprintf(
        stderr,
        "minimal: %d frames, frame %.3f ms mean, %d draws, %d triangles (%d / %d blended)\n",
        frames, total / frames, draws, triangles, blendedDraws, blendedTriangles);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
