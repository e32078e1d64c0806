// The floors under the game's offscreen pictures: the least an SDL2/OpenGL 3.3 program does on
// the same driver, with nothing of the game in it (no world, physics, interface to lay out or
// buffers filled each frame). Two of them for the firing frame:
//   gunsim_minimal_draw --frames N --scene FILE [--scene FILE ...]
//                       [--way plain|depth-first|as-the-game] [--picture FILE.ppm]
// draws the frames the game recorded (its replay's "geometry NAME"), one after another: the very
// triangles the game handed the driver (those that can reach the screen), from buffers filled
// once, the meshes lit by the game's own fragment shader, the interface's triangles shaded as
// rounded boxes; in one of three ways (Way, below). --picture writes the last frame drawn.
//   gunsim_minimal_draw --frames N [--draws D --triangles T --blended-draws BD
//                       --blended-triangles BT]
// draws a flat frame of the same size, draw calls and triangles: the opaque part lit per pixel
// over the whole frame with no surface behind another, the blended part a band over the lower
// third shaded by a rounded box's distance, as the interface is. Counts are of the whole frame,
// the blended ones included; left out, one quad over the frame. Both print "frame X ms mean".
//   gunsim_minimal_draw --first-picture              first frame read back, then exit

#include <SDL.h>

#include <GL/glcorearb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/FiringFrame.h"
#include "platform/sdl/GlMeshShading.h"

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
    X(PFNGLFLUSHPROC, Flush)                                     \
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
    X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
    X(PFNGLCOLORMASKPROC, ColorMask)                             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                           \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)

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

// A frame the game recorded, drawn again. Its meshes' vertices are in the world already (the
// game's instances multiplied out), so the vertex stage only places them.
const char* RECORDED_MESH_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vWorld = position;
    vNormal = normal;
    vColor = colour;
    gl_Position = uViewProj * vec4(position, 1.0);
}
)";
const char* RECORDED_DEPTH_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * vec4(position, 1.0);
}
)";
const char* EMPTY_FRAGMENT = R"(#version 330 core
void main() {
}
)";
const char* RECORDED_UI_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 local;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec4 shape;
uniform vec2 uTarget;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
void main() {
    vLocal = local;
    vColor = colour;
    vShape = shape;
    gl_Position = vec4(position / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* RECORDED_UI_FRAGMENT = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
out vec4 colour;
void main() {
    vec2 halfSize = max(vShape.xy, vec2(1.0));
    float r = min(vShape.z, min(halfSize.x, halfSize.y));
    vec2 q = abs(vLocal) - halfSize + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    colour = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

struct RecordedDraw {
    enum Kind { UI, LIT, UNLIT } kind = UI;
    bool blended = true;
    bool depthPass = false;  // the game drew it into depth first
    float shine = 1.0f;
    GLint first = 0;    // in its buffer: vertices (the interface), indices (meshes)
    GLsizei count = 0;  // vertices, or indices
};

struct RecordedFrame {
    int width = 0, height = 0;
    float viewProj[16] = {}, eye[3] = {}, key[3] = {}, fill[3] = {}, light[15] = {};
    std::vector<float> mesh, ui;      // 10 and 12 floats a vertex
    std::vector<GLuint> meshIndices;  // the meshes' triangles: each corner once a draw
    std::vector<RecordedDraw> draws;
    GLuint meshVao = 0, uiVao = 0;
};

// Whether the triangle whose corners start at `corner` (10 floats apart) lies wholly outside one
// side of the view, where it can put no pixel on screen.
bool OutOfView(const float* corner, const float* viewProj) {
    bool outside[6] = {true, true, true, true, true, true};
    for (int c = 0; c < 3; ++c) {
        const float* p = corner + 10 * c;
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = viewProj[row] * p[0] + viewProj[4 + row] * p[1] + viewProj[8 + row] * p[2] +
                        viewProj[12 + row];
        for (int axis = 0; axis < 3; ++axis) {
            outside[2 * axis] = outside[2 * axis] && clip[axis] < -clip[3];
            outside[2 * axis + 1] = outside[2 * axis + 1] && clip[axis] > clip[3];
        }
    }
    return std::any_of(std::begin(outside), std::end(outside), [](bool o) { return o; });
}

// The record lists every triangle's corners as the game handed them over. This hands over only
// those that can reach the screen (the game leaves out whole meshes, not single triangles), from
// indexed meshes as the game's are: a corner that recurs within a draw is one vertex, shaded once.
// Returns the vertices' indices kept, three a triangle.
GLsizei Index(const std::vector<float>& corners, RecordedFrame& frame) {
    std::unordered_map<std::string, GLuint> seen;
    constexpr size_t EACH = 10;
    GLsizei kept = 0;
    for (size_t at = 0; at < corners.size(); at += EACH) {
        if (at % (3 * EACH) == 0 && OutOfView(&corners[at], frame.viewProj)) {
            at += 2 * EACH;
            continue;
        }
        ++kept;
        const std::string key(reinterpret_cast<const char*>(&corners[at]), EACH * sizeof(float));
        const auto [it, added] =
            seen.try_emplace(key, static_cast<GLuint>(frame.mesh.size() / EACH));
        if (added) frame.mesh.insert(frame.mesh.end(), &corners[at], &corners[at] + EACH);
        frame.meshIndices.push_back(it->second);
    }
    return kept;
}

// Reads the game's record (GlRenderer::RecordNextFrame gives the form); false with the reason.
bool ReadRecord(const char* path, RecordedFrame& frame, std::string& why) {
    std::ifstream in(path);
    std::string line, word;
    if (!in || !std::getline(in, line) || line != "gunsim frame 1") {
        why = std::string(path) + ": not a recorded frame (\"gunsim frame 1\")";
        return false;
    }
    int at = 1;
    auto numbers = [&](std::istringstream& text, float* into, int n) {
        for (int i = 0; i < n; ++i)
            if (!(text >> into[i])) return false;
        return true;
    };
    auto vertices = [&](int n, int each, std::vector<float>& into) {
        std::vector<float> v(static_cast<size_t>(each));
        for (int i = 0; i < n; ++i) {
            ++at;
            if (!std::getline(in, line)) return false;
            std::istringstream text(line);
            if (!numbers(text, v.data(), each)) return false;
            into.insert(into.end(), v.begin(), v.end());
        }
        return true;
    };
    while (std::getline(in, line)) {
        ++at;
        std::istringstream text(line);
        text >> word;
        bool ok = true;
        if (word == "end") return frame.width > 0;
        if (word == "screen") {
            ok = static_cast<bool>(text >> frame.width >> frame.height);
        } else if (word == "view") {
            ok = numbers(text, frame.viewProj, 16);
        } else if (word == "eye" || word == "key" || word == "fill") {
            ok = numbers(text,
                         word == "eye"   ? frame.eye
                         : word == "key" ? frame.key
                                         : frame.fill,
                         3);
        } else if (word == "light") {
            ok = numbers(text, frame.light, 15);
        } else if (word == "ui") {
            int triangles = 0;
            ok = static_cast<bool>(text >> triangles) && triangles >= 0;
            RecordedDraw draw;
            draw.first = static_cast<GLint>(frame.ui.size() / 12);
            draw.count = triangles * 3;
            ok = ok && vertices(draw.count, 12, frame.ui);
            frame.draws.push_back(draw);
        } else if (word == "mesh") {
            std::string light, blend;
            int triangles = 0;
            RecordedDraw draw;
            int depthPass = 0;
            ok =
                static_cast<bool>(text >> light >> blend >> draw.shine >> triangles >> depthPass) &&
                triangles >= 0;
            draw.depthPass = depthPass == 1;
            draw.kind = light == "unlit" ? RecordedDraw::UNLIT : RecordedDraw::LIT;
            draw.blended = blend == "blended";
            draw.first = static_cast<GLint>(frame.meshIndices.size());
            draw.count = triangles * 3;
            std::vector<float> corners;
            ok = ok && vertices(draw.count, 10, corners);
            if (ok) draw.count = Index(corners, frame);
            frame.draws.push_back(draw);
        } else {
            ok = false;
        }
        if (!ok) {
            why = std::string(path) + ":" + std::to_string(at) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    why = std::string(path) + ": no \"end\"";
    return false;
}

GLuint VertexArray(const std::vector<float>& data, std::initializer_list<GLint> sizes) {
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    GLint stride = 0;
    for (const GLint size : sizes)
        stride += size;
    GLuint index = 0;
    GLint offset = 0;
    for (const GLint size : sizes) {
        glVertexAttribPointer(
            index, size, GL_FLOAT, GL_FALSE, stride * static_cast<GLsizei>(sizeof(float)),
            reinterpret_cast<const void*>(static_cast<size_t>(offset) * sizeof(float)));
        glEnableVertexAttribArray(index++);
        offset += size;
    }
    return vao;
}

std::string Defining(const char* name, const char* source) {
    return std::string(source).insert(std::strlen("#version 330 core\n"),
                                      std::string("#define ") + name + "\n");
}

// A mesh program and where its uniforms are, looked up once as the game does.
struct RecordedMeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, eye = -1, key = -1, fill = -1, colours[4] = {-1, -1, -1, -1},
          specular = -1, shininess = -1, rim = -1, shine = -1;
    explicit RecordedMeshProgram(GLuint program) : id(program) {
        viewProj = glGetUniformLocation(id, "uViewProj");
        eye = glGetUniformLocation(id, "uEye");
        key = glGetUniformLocation(id, "uKey");
        fill = glGetUniformLocation(id, "uFill");
        const char* names[] = {"uKeyColor", "uFillColor", "uSky", "uGround"};
        for (int i = 0; i < 4; ++i)
            colours[i] = glGetUniformLocation(id, names[i]);
        specular = glGetUniformLocation(id, "uSpecular");
        shininess = glGetUniformLocation(id, "uShininess");
        rim = glGetUniformLocation(id, "uRim");
        shine = glGetUniformLocation(id, "uShine");
    }
};

struct RecordedPrograms {
    RecordedMeshProgram lit, unlit, depth;
    GLuint ui = 0;
    GLint uiTarget = -1;
};

void DrawIndexed(const RecordedDraw& draw) {
    glDrawElements(GL_TRIANGLES, draw.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(draw.first) * sizeof(GLuint)));
}

// How the recorded frame is drawn: as a plain program would, one pass; with every opaque triangle
// put into depth first (back faces culled, colour off), so that the lit pass shades about once a
// pixel; or the game's way: only what the game put into depth first goes there, and the driver
// is handed the frame in parts (a flush after the depth pass and before the opaque draw with the
// most triangles), as the game does on this driver.
enum class Way { PLAIN, DEPTH_FIRST, AS_THE_GAME };

void DrawRecorded(const RecordedFrame& frame, const RecordedPrograms& programs, Way way) {
    glClearColor(0.2f, 0.22f, 0.25f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    for (const RecordedMeshProgram* program : {&programs.lit, &programs.unlit, &programs.depth}) {
        glUseProgram(program->id);
        glUniformMatrix4fv(program->viewProj, 1, GL_FALSE, frame.viewProj);
        if (program == &programs.depth) continue;
        glUniform3fv(program->eye, 1, frame.eye);
        glUniform3fv(program->key, 1, frame.key);
        glUniform3fv(program->fill, 1, frame.fill);
        for (int i = 0; i < 4; ++i)
            glUniform3fv(program->colours[i], 1, frame.light + 3 * i);
        glUniform1f(program->specular, frame.light[12]);
        glUniform1f(program->shininess, frame.light[13]);
        glUniform1f(program->rim, frame.light[14]);
    }
    glUseProgram(programs.ui);
    glUniform2f(programs.uiTarget, static_cast<float>(frame.width),
                static_cast<float>(frame.height));
    size_t handOverBefore = frame.draws.size();
    if (way != Way::PLAIN) {
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_CULL_FACE);
        glUseProgram(programs.depth.id);
        glBindVertexArray(frame.meshVao);
        for (const RecordedDraw& draw : frame.draws)
            if (draw.kind != RecordedDraw::UI && !draw.blended &&
                (way == Way::DEPTH_FIRST || draw.depthPass))
                DrawIndexed(draw);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    if (way == Way::AS_THE_GAME) {
        glFlush();
        GLsizei most = 0;
        for (size_t i = 0; i < frame.draws.size(); ++i) {
            const RecordedDraw& draw = frame.draws[i];
            if (draw.kind != RecordedDraw::UI && !draw.blended && draw.count > most) {
                most = draw.count;
                handOverBefore = i;
            }
        }
    }
    for (size_t i = 0; i < frame.draws.size(); ++i) {
        const RecordedDraw& draw = frame.draws[i];
        if (i == handOverBefore && i > 0) glFlush();
        if (draw.kind == RecordedDraw::UI) {
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glUseProgram(programs.ui);
            glBindVertexArray(frame.uiVao);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(draw.blended ? GL_FALSE : GL_TRUE);
            if (draw.blended) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            const RecordedMeshProgram& program =
                draw.kind == RecordedDraw::LIT ? programs.lit : programs.unlit;
            glUseProgram(program.id);
            glUniform1f(program.shine, draw.shine);
            glBindVertexArray(frame.meshVao);
        }
        if (draw.kind == RecordedDraw::UI)
            glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
        else
            DrawIndexed(draw);
    }
}

bool WritePpm(const char* path, int width, int height) {
    const auto w = static_cast<size_t>(width);
    std::vector<unsigned char> pixels(w * static_cast<size_t>(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            out.write(reinterpret_cast<const char*>(
                          &pixels[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4]),
                      3);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1;
    bool firstPicture = false;
    int draws = 1, triangles = 2, blendedDraws = 0, blendedTriangles = 0;
    std::vector<const char*> scenes;
    Way way = Way::PLAIN;
    const char* picture = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "--way") == 0) {
            const char* name = argv[++i];
            if (std::strcmp(name, "plain") == 0) {
                way = Way::PLAIN;
            } else if (std::strcmp(name, "depth-first") == 0) {
                way = Way::DEPTH_FIRST;
            } else if (std::strcmp(name, "as-the-game") == 0) {
                way = Way::AS_THE_GAME;
            } else {
                std::fprintf(stderr, "minimal: --way plain, depth-first or as-the-game\n");
                return 2;
            }
        }
        if (i + 1 < argc && std::strcmp(argv[i], "--scene") == 0) scenes.push_back(argv[++i]);
        if (i + 1 < argc && std::strcmp(argv[i], "--picture") == 0) picture = argv[++i];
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
    glViewport(0, 0, bench::FIRING_FRAME_WIDTH, bench::FIRING_FRAME_HEIGHT);

    if (!scenes.empty()) {
        std::vector<RecordedFrame> recorded(scenes.size());
        for (size_t i = 0; i < scenes.size(); ++i) {
            std::string why;
            if (!ReadRecord(scenes[i], recorded[i], why)) {
                std::fprintf(stderr, "minimal: %s\n", why.c_str());
                return 2;
            }
            if (recorded[i].width != bench::FIRING_FRAME_WIDTH ||
                recorded[i].height != bench::FIRING_FRAME_HEIGHT) {
                std::fprintf(stderr, "minimal: %s: a frame of %dx%d, not %dx%d\n", scenes[i],
                             recorded[i].width, recorded[i].height, bench::FIRING_FRAME_WIDTH,
                             bench::FIRING_FRAME_HEIGHT);
                return 2;
            }
            recorded[i].meshVao = VertexArray(recorded[i].mesh, {3, 3, 4});
            GLuint indices = 0;
            glGenBuffers(1, &indices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);  // held by the vertex array
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(recorded[i].meshIndices.size() * sizeof(GLuint)),
                         recorded[i].meshIndices.data(), GL_STATIC_DRAW);
            recorded[i].uiVao = VertexArray(recorded[i].ui, {2, 2, 4, 4});
        }
        const GLuint ui = Program(RECORDED_UI_VERTEX, RECORDED_UI_FRAGMENT);
        const RecordedPrograms programs{
            RecordedMeshProgram(Program(RECORDED_MESH_VERTEX, platform::MESH_FS)),
            RecordedMeshProgram(
                Program(RECORDED_MESH_VERTEX, Defining("UNLIT", platform::MESH_FS).c_str())),
            RecordedMeshProgram(Program(RECORDED_DEPTH_VERTEX, EMPTY_FRAGMENT)), ui,
            glGetUniformLocation(ui, "uTarget")};
        double total = 0.0;
        long vertices = 0;
        for (int f = 0; f < frames; ++f) {
            const RecordedFrame& frame = recorded[static_cast<size_t>(f) % recorded.size()];
            const auto begin = std::chrono::steady_clock::now();
            DrawRecorded(frame, programs, way);
            SDL_GL_SwapWindow(window);
            glFinish();
            total +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                    .count();
            for (const RecordedDraw& draw : frame.draws)
                vertices += draw.count;
        }
        if (picture != nullptr) {
            // What was drawn last, drawn once more to be read (the swap may have taken it).
            DrawRecorded(recorded[static_cast<size_t>(frames - 1) % recorded.size()], programs,
                         way);
            if (!WritePpm(picture, bench::FIRING_FRAME_WIDTH, bench::FIRING_FRAME_HEIGHT)) return 4;
        }
        std::fprintf(stderr,
                     "minimal: %d frames of %zu recorded, frame %.3f ms mean, %.0f triangles a "
                     "frame%s\n",
                     frames, recorded.size(), total / frames,
                     static_cast<double>(vertices) / 3.0 / frames,
                     way == Way::PLAIN         ? ", plain"
                     : way == Way::DEPTH_FIRST ? ", depth first"
                                               : ", the game's way");
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
    }

    // The scene fills the frame once, depth tested; the blended share is a band over the lower
    // third of it, drawn after, depth test off, as the interface is.
    const Part scene = Upload(Grid(opaqueTriangles, -1.0f, 1.0f, 0.2f, 1.0f, false),
                              Program(SCENE_VERTEX, SCENE_FRAGMENT), opaqueTriangles, opaqueDraws);
    const Part blended =
        Upload(Grid(blendedTriangles, -1.0f, -1.0f / 3.0f, 0.0f, 0.7f, true),
               Program(PANEL_VERTEX, PANEL_FRAGMENT), blendedTriangles, blendedDraws);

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
