// The floor under the game's offscreen pictures: the least an SDL2/OpenGL 3.3 program does to
// draw a frame like the game's firing frame (the same size, draw calls and triangles, depth
// tested and lit) on the same driver, with nothing of the game in it.
//   gunsim_minimal_draw --frames N [--draws D --triangles T]   prints "frame X ms mean"
//   gunsim_minimal_draw --first-picture                        first frame read back, then exit

#include <SDL.h>

#include <GL/glcorearb.h>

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

const char* VERTEX = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform float turn;
out vec3 lit;
void main() {
    float c = cos(turn), s = sin(turn);
    vec3 p = vec3(c * position.x + s * position.z, position.y, -s * position.x + c * position.z);
    vec3 n = vec3(c * normal.x + s * normal.z, normal.y, -s * normal.x + c * normal.z);
    lit = vec3(0.6, 0.55, 0.5) * (0.3 + 0.7 * max(dot(n, normalize(vec3(0.3, 0.8, 0.5))), 0.0));
    gl_Position = vec4(p.xy * 0.8, p.z * 0.5, 1.0);
}
)";
const char* FRAGMENT = R"(#version 330 core
in vec3 lit;
out vec4 colour;
void main() { colour = vec4(lit, 1.0); }
)";

GLuint Shader(GLenum kind, const char* text) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

// `triangles` small triangles spread over the frame, position and normal per vertex.
std::vector<float> Triangles(int triangles) {
    std::vector<float> v;
    v.reserve(static_cast<size_t>(triangles) * 18);
    for (int i = 0; i < triangles; ++i) {
        const float a = static_cast<float>(i) * 0.61803f;
        const float x = std::fmod(a, 2.0f) - 1.0f;
        const float y = std::fmod(a * 1.3f, 2.0f) - 1.0f;
        const float z = std::fmod(a * 0.7f, 1.0f) - 0.5f;
        const float corners[3][2] = {{0.0f, 0.0f}, {0.006f, 0.0f}, {0.0f, 0.006f}};
        for (const auto& c : corners) {
            v.insert(v.end(), {x + c[0], y + c[1], z, 0.0f, 0.0f, 1.0f});
        }
    }
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1;
    bool firstPicture = false;
    int draws = bench::FIRING_FRAME_DRAWS;
    int triangles = bench::FIRING_FRAME_TRIANGLES;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--first-picture") == 0) firstPicture = true;
        if (i + 1 < argc && std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[++i]);
        if (i + 1 < argc && std::strcmp(argv[i], "--draws") == 0) draws = std::atoi(argv[++i]);
        if (i + 1 < argc && std::strcmp(argv[i], "--triangles") == 0)
            triangles = std::atoi(argv[++i]);
    }
    if (draws < 1 || triangles < draws || frames < 1) return 2;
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

    const GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, VERTEX));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, FRAGMENT));
    glLinkProgram(program);
    const GLint turn = glGetUniformLocation(program, "turn");
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const std::vector<float> data = Triangles(triangles);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, bench::FIRING_FRAME_WIDTH, bench::FIRING_FRAME_HEIGHT);

    double total = 0.0;
    std::vector<unsigned char> pixels;
    for (int f = 0; f < frames; ++f) {
        const auto begin = std::chrono::steady_clock::now();
        glClearColor(0.2f, 0.22f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glUniform1f(turn, 0.01f * static_cast<float>(f));
        const int each = triangles / draws;
        for (int d = 0; d < draws; ++d) {
            const int count = d + 1 < draws ? each : triangles - each * (draws - 1);
            glDrawArrays(GL_TRIANGLES, d * each * 3, count * 3);
        }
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
    std::fprintf(stderr, "minimal: %d frames, frame %.3f ms mean, %d draws, %d triangles\n", frames,
                 total / frames, draws, triangles);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
