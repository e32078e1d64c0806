#include "platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/MeshData.h"
#include "platform/sdl/GlFunctions.h"
#include "platform/sdl/GlMeshShading.h"

namespace platform {
namespace {

// Meshes are drawn instanced: every object that shows the same mesh goes out in one call, with
// its matrices and tint as per-instance attributes (casings come by the hundred). The depth pass
// takes the same source with DEPTH_ONLY defined: it places vertices in the very same words, so
// both passes reach the same depths to the bit, and hands nothing on to be interpolated, since
// on a driver that draws in software setting up a triangle's inputs is much of its cost.
const char* MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
#ifndef DEPTH_ONLY
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iTint;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
#ifndef DEPTH_ONLY
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = aColor * iTint;
#endif
    gl_Position = uViewProj * world;
}
)";

// The depth pass writes no colour.
const char* DEPTH_FS = R"(#version 330 core
void main() {
}
)";

const char* UI_VS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aEdge;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec3 aUvMode;
uniform vec2 uTarget;
out vec2 vLocal;
out vec4 vColor;
out vec4 vEdge;
out vec4 vShape;
out vec3 vUvMode;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vEdge = aEdge;
    vShape = aShape;
    vUvMode = aUvMode;
    gl_Position = vec4(aPos / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One fragment shader for each kind of interface vertex, drawn in runs of one kind in the
// layer's order. llvmpipe runs every branch of a shader for every pixel, masked, so a shader
// with all three would sample both textures under every rounded box and every glyph.
const char* UI_SHAPE_FS = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
in vec4 vEdge;
in vec4 vShape;
out vec4 fragColor;
void main() {
    vec2 halfSize = vShape.xy;
    float r = min(vShape.z, min(halfSize.x, halfSize.y));
    vec2 q = abs(vLocal) - halfSize + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float cover = clamp(0.5 - d, 0.0, 1.0);
    vec4 c = vColor;
    if (r > 0.0) {
        // Lit from above: the top of a control is a little brighter than its foot.
        c.rgb *= 0.86 + 0.26 * clamp(vLocal.y / max(halfSize.y, 1.0) * 0.5 + 0.5, 0.0, 1.0);
    }
    if (vShape.w > 0.0) {
        float e = clamp(d + vShape.w + 0.5, 0.0, 1.0);
        c = mix(c, vEdge, e);
    }
    fragColor = vec4(c.rgb, c.a * cover);
}
)";

const char* UI_GLYPH_FS = R"(#version 330 core
in vec4 vColor;
in vec3 vUvMode;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUvMode.xy).r);
}
)";

const char* UI_PICTURE_FS = R"(#version 330 core
in vec4 vColor;
in vec3 vUvMode;
uniform sampler2D uPictures;
out vec4 fragColor;
void main() {
    // Pictures were drawn on a see-through ground: their colour is premultiplied.
    vec4 t = texture(uPictures, vUvMode.xy);
    fragColor = vec4(t.rgb / max(t.a, 0.0001), t.a) * vColor;
}
)";

// What kind of interface vertex this is: 0 a rounded box, 1 a glyph, 2 a picture.
int UiKind(float mode) {
    return mode > 1.5f ? 2 : mode > 0.5f ? 1 : 0;
}

unsigned Compile(GLenum type, const char* source, std::string& error) {
    const unsigned shader = gl::CreateShader(type);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    int ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

// A shader's source with a name defined, after the "#version" line, which must stay first (the
// browser's context rewrites it).
std::string Defining(const char* name, const char* source) {
    return std::string(source).insert(std::strlen("#version 330 core\n"),
                                      std::string("#define ") + name + "\n");
}

unsigned Link(const char* vs, const char* fs, std::string& error) {
    const unsigned v = Compile(GL_VERTEX_SHADER, vs, error);
    if (v == 0) return 0;
    const unsigned f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (f == 0) {
        gl::DeleteShader(v);
        return 0;
    }
    const unsigned program = gl::CreateProgram();
    gl::AttachShader(program, v);
    gl::AttachShader(program, f);
    gl::LinkProgram(program);
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    int ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        gl::DeleteProgram(program);
        return 0;
    }
    return program;
}

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// A mesh whose bounding sphere spans less than this share of half the view's height is small
// (about twenty pixels across at 720 lines).
constexpr float SMALL_ON_SCREEN = 0.03f;

// Mesh cache entries not drawn for this many frames are freed.
constexpr int64_t MESH_IDLE_FRAMES = 600;

// The picture atlas: a few dozen card pictures of a few hundred texels each. Tiles keep a gap
// of see-through texels between them so that the smaller mipmap levels do not bleed.
constexpr glm::ivec2 PICTURE_ATLAS{2048, 1024};
constexpr int PICTURE_GAP = 8;
constexpr int PICTURE_MIP_LEVELS = 3;

}  // namespace

bool GlRenderer::LinkMesh(MeshProgram& program, const char* fragment, std::string& error) {
    program.id = Link(MESH_VS, fragment, error);
    if (program.id == 0) return false;
    using M = MeshProgram;
    static constexpr std::pair<int M::*, const char*> UNIFORMS[] = {
        {&M::viewProj, "uViewProj"}, {&M::eye, "uEye"},
        {&M::key, "uKey"},           {&M::fill, "uFill"},
        {&M::keyColor, "uKeyColor"}, {&M::fillColor, "uFillColor"},
        {&M::sky, "uSky"},           {&M::ground, "uGround"},
        {&M::specular, "uSpecular"}, {&M::shininess, "uShininess"},
        {&M::rim, "uRim"},           {&M::shine, "uShine"}};
    for (const auto& [field, name] : UNIFORMS)
        program.*field = gl::GetUniformLocation(program.id, name);
    return true;
}

GlRenderer::~GlRenderer() {
    for (auto& [key, mesh] : meshes_) {
        gl::DeleteVertexArrays(1, &mesh.vao);
        gl::DeleteBuffers(1, &mesh.vbo);
        gl::DeleteBuffers(1, &mesh.ibo);
    }
    if (pictureFbo_ != 0) gl::DeleteFramebuffers(1, &pictureFbo_);
    if (pictureDepth_ != 0) gl::DeleteRenderbuffers(1, &pictureDepth_);
    if (pictureAtlas_ != 0) gl::DeleteTextures(1, &pictureAtlas_);
    if (uiVao_ != 0) gl::DeleteVertexArrays(1, &uiVao_);
    if (uiVbo_ != 0) gl::DeleteBuffers(1, &uiVbo_);
    if (instanceVbo_ != 0) gl::DeleteBuffers(1, &instanceVbo_);
    for (unsigned program : {litProgram_.id, unlitProgram_.id, depthProgram_}) {
        if (program != 0) gl::DeleteProgram(program);
    }
    for (unsigned program : uiPrograms_) {
        if (program != 0) gl::DeleteProgram(program);
    }
}

void GlRenderer::LinkSceneFor(const engine::DrawList& frame) {
    if (sceneLinked_ || sceneFailed_) return;
    if (frame_ <= 1 && frame.meshes.empty() && frame.renderTextures.empty()) return;
    std::string error;
    if (LinkMesh(litProgram_, MESH_FS, error) &&
        LinkMesh(unlitProgram_, Defining("UNLIT", MESH_FS).c_str(), error)) {
        depthProgram_ = Link(Defining("DEPTH_ONLY", MESH_VS).c_str(), DEPTH_FS, error);
    }
    if (depthProgram_ == 0) {
        for (unsigned* program : {&litProgram_.id, &unlitProgram_.id}) {
            if (*program != 0) gl::DeleteProgram(*program);
            *program = 0;
        }
        sceneFailed_ = true;
        sceneError_ = "the 3D view cannot be drawn: " + error;
        return;
    }
    depthViewProj_ = gl::GetUniformLocation(depthProgram_, "uViewProj");
    sceneLinked_ = true;
}

bool GlRenderer::Init(const std::string& fontPath, std::string& error) {
    const char* uiShaders[3] = {UI_SHAPE_FS, UI_GLYPH_FS, UI_PICTURE_FS};
    for (int kind = 0; kind < 3; ++kind) {
        uiPrograms_[kind] = Link(UI_VS, uiShaders[kind], error);
        if (uiPrograms_[kind] == 0) return false;
        gl::UseProgram(uiPrograms_[kind]);
        uiTargets_[kind] = gl::GetUniformLocation(uiPrograms_[kind], "uTarget");
        // Each sampler reads its own unit: glyphs unit 0, pictures unit 1.
        const int atlas = gl::GetUniformLocation(uiPrograms_[kind], "uAtlas");
        if (atlas >= 0) gl::Uniform1i(atlas, 0);
        const int pictures = gl::GetUniformLocation(uiPrograms_[kind], "uPictures");
        if (pictures >= 0) gl::Uniform1i(pictures, 1);
    }
    gl::UseProgram(0);
    if (!atlas_.Init(fontPath, error)) return false;
    const auto* driver = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    handOverInParts_ = driver != nullptr && std::strstr(driver, "llvmpipe") != nullptr;

    gl::GenBuffers(1, &instanceVbo_);
    gl::GenVertexArrays(1, &uiVao_);
    gl::GenBuffers(1, &uiVbo_);
    gl::BindVertexArray(uiVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, local)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, color)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, edge)));
    gl::EnableVertexAttribArray(4);
    gl::VertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, shape)));
    gl::EnableVertexAttribArray(5);
    gl::VertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uvMode)));
    gl::BindVertexArray(0);
    return true;
}

GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<const engine::MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (mesh->vertices.empty() || mesh->indices.empty()) return nullptr;
    GpuMesh gpu;
    gpu.keep = mesh;
    gpu.lastUsed = frame_;
    gpu.made = ++meshesMade_;
    gpu.count = static_cast<int>(mesh->indices.size());
    gpu.shine = mesh->shine;
    for (const engine::Vertex& v : mesh->vertices)
        gpu.reach = std::max(gpu.reach, glm::length(v.position));
    gpu.translucent =
        mesh->emissive || std::any_of(mesh->vertices.begin(), mesh->vertices.end(),
                                      [](const engine::Vertex& v) { return v.color.a < 0.999f; });
    gl::GenVertexArrays(1, &gpu.vao);
    gl::GenBuffers(1, &gpu.vbo);
    gl::GenBuffers(1, &gpu.ibo);
    gl::BindVertexArray(gpu.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    gl::BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(engine::Vertex)),
                   mesh->vertices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                   mesh->indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(engine::Vertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            Offset(offsetof(engine::Vertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            Offset(offsetof(engine::Vertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(offsetof(engine::Vertex, color)));
    // The per-instance attributes; their buffer and offsets are set per batch.
    for (unsigned k = 3; k <= 10; ++k) {
        gl::EnableVertexAttribArray(k);
        gl::VertexAttribDivisor(k, 1);
    }
    gl::BindVertexArray(0);
    return &(meshes_[mesh.get()] = std::move(gpu));
}

void GlRenderer::Rect(std::vector<UiVertex>& out, glm::vec2 min, glm::vec2 size, glm::vec4 fill,
                      glm::vec4 edge, float radius, float border) {
    if (size.x <= 0.0f || size.y <= 0.0f || fill.a + edge.a <= 0.0f) return;
    const float s = scale_;
    const glm::vec2 half = size * s * 0.5f;
    const glm::vec2 centre = (min + size * 0.5f) * s;
    // One pixel of margin so the anti-aliased edge is not cut off.
    const glm::vec2 grow = half + glm::vec2(1.0f);
    const glm::vec4 shape{half, radius * s, border * s};
    const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) {
        const glm::vec2 local = c * grow;
        out.push_back({centre + local, local, fill, edge, shape, glm::vec3(0.0f)});
    }
}

void GlRenderer::Label(std::vector<UiVertex>& out, glm::vec2 min, glm::vec2 size,
                       const std::string& text, float fontPixels, glm::vec4 color, int align) {
    if (text.empty() || color.a <= 0.0f) return;
    const int px = std::max(4, static_cast<int>(std::lround(fontPixels * scale_)));
    const float lineHeight = static_cast<float>(atlas_.LineHeight(px));
    const float width = static_cast<float>(atlas_.Measure(text, px));
    const glm::vec2 tMin = min * scale_;
    const glm::vec2 tSize = size * scale_;
    float x = align == 0   ? tMin.x
              : align == 2 ? tMin.x + tSize.x - width
                           : tMin.x + (tSize.x - width) * 0.5f;
    x = std::round(x);
    const float top = std::round(tMin.y + tSize.y * 0.5f + lineHeight * 0.5f);
    const glm::vec4 shape{0.0f};
    for (size_t at = 0; at < text.size();) {
        const Glyph* g = atlas_.Get(NextCodePoint(text, at), px);
        if (g == nullptr) continue;
        if (g->width > 0) {
            const float x0 = x, x1 = x + static_cast<float>(g->width);
            const float y1 = top, y0 = top - static_cast<float>(g->height);
            const UiVertex a{{x0, y0}, {}, color, {}, shape, {g->u0, g->v1, 1.0f}};
            const UiVertex b{{x1, y0}, {}, color, {}, shape, {g->u1, g->v1, 1.0f}};
            const UiVertex c{{x1, y1}, {}, color, {}, shape, {g->u1, g->v0, 1.0f}};
            const UiVertex d{{x0, y1}, {}, color, {}, shape, {g->u0, g->v0, 1.0f}};
            out.insert(out.end(), {a, b, c, a, c, d});
        }
        x += static_cast<float>(g->advance);
    }
}

void GlRenderer::Picture(std::vector<UiVertex>& out, const engine::DrawPrimitive& shown) {
    if (!shown.picture || shown.color.a <= 0.0f) return;
    const auto it = pictures_.find(shown.picture.get());
    if (it == pictures_.end()) return;
    const PictureTile& tile = it->second;
    const glm::vec2 p0 = shown.min * scale_;
    const glm::vec2 p1 = (shown.min + shown.size) * scale_;
    const glm::vec2 atlas(PICTURE_ATLAS);
    const glm::vec2 uv0 = glm::vec2(tile.at) / atlas;
    const glm::vec2 uv1 = glm::vec2(tile.at + tile.size) / atlas;
    const glm::vec4 shape{0.0f};
    const glm::vec4 tint = shown.color;
    const UiVertex a{p0, {}, tint, {}, shape, {uv0.x, uv0.y, 2.0f}};
    const UiVertex b{{p1.x, p0.y}, {}, tint, {}, shape, {uv1.x, uv0.y, 2.0f}};
    const UiVertex c{p1, {}, tint, {}, shape, {uv1.x, uv1.y, 2.0f}};
    const UiVertex d{{p0.x, p1.y}, {}, tint, {}, shape, {uv0.x, uv1.y, 2.0f}};
    out.insert(out.end(), {a, b, c, a, c, d});
}

bool GlRenderer::UiShape::Same(const engine::DrawPrimitive& p) const {
    return kind == p.kind && min == p.min && size == p.size && color == p.color && edge == p.edge &&
           radius == p.radius && border == p.border && fontPixels == p.fontPixels &&
           align == p.align && text == p.text;
}

void GlRenderer::UiShape::Take(const engine::DrawPrimitive& p) {
    kind = p.kind;
    min = p.min;
    size = p.size;
    color = p.color;
    edge = p.edge;
    radius = p.radius;
    border = p.border;
    fontPixels = p.fontPixels;
    align = p.align;
    text = p.text;  // the storage of the last text it held serves
}

void GlRenderer::Emit(std::vector<UiVertex>& out, const std::vector<engine::DrawPrimitive>& layer,
                      UiCache& cache) {
    // Most primitives are those of the last frame, unchanged: their vertices are copied from it
    // rather than laid out again (the text's glyphs looked up, measured and placed). Any change
    // of scale or of the atlas's glyph places lays everything out again.
    const uint64_t generation = atlas_.Generation();
    const bool valid = cache.scale == scale_ && cache.atlasGeneration == generation;
    const size_t layerStart = out.size();
    for (size_t i = 0; i < layer.size(); ++i) {
        const engine::DrawPrimitive& p = layer[i];
        const bool cacheable = p.kind == engine::DrawPrimitive::Kind::Quad ||
                               p.kind == engine::DrawPrimitive::Kind::Text;
        if (i >= cache.shapes.size()) cache.shapes.emplace_back();
        UiShape& shape = cache.shapes[i];
        const size_t first = out.size();
        if (valid && cacheable && shape.cached && shape.Same(p)) {
            out.insert(
                out.end(), cache.vertices.begin() + static_cast<std::ptrdiff_t>(shape.first),
                cache.vertices.begin() + static_cast<std::ptrdiff_t>(shape.first + shape.count));
        } else if (p.kind == engine::DrawPrimitive::Kind::Quad) {
            Rect(out, p.min, p.size, p.color, p.edge, p.radius, p.border);
        } else if (p.kind == engine::DrawPrimitive::Kind::Picture) {
            Picture(out, p);
        } else {
            const int align = p.align == engine::DrawTextAlign::Left    ? 0
                              : p.align == engine::DrawTextAlign::Right ? 2
                                                                        : 1;
            Label(out, p.min, p.size, p.text, p.fontPixels, p.color, align);
        }
        shape.cached = cacheable;
        if (cacheable) shape.Take(p);
        shape.first = first - layerStart;
        shape.count = out.size() - first;
    }
    // Places past this frame's last primitive keep their storage but not their vertices, which
    // this frame's copy below no longer holds: a layer that shrinks and grows again (a panel
    // shown, then the firing view back) would otherwise copy another primitive's vertices.
    for (size_t i = layer.size(); i < cache.shapes.size(); ++i)
        cache.shapes[i].cached = false;
    cache.vertices.assign(out.begin() + static_cast<std::ptrdiff_t>(layerStart), out.end());
    cache.scale = scale_;
    // The places the layout began with: if the atlas started again part way through, what was
    // laid out before then points at old places, and the next frame must lay it all out again.
    cache.atlasGeneration = generation;
}

void GlRenderer::CollectUi(const engine::DrawList& frame, float pixelScale) {
    scale_ = pixelScale;
    clearColor_ = frame.clearColor;
    // A frame whose glyphs fill the atlas part way through is laid out once more, against the
    // atlas as it now stands; twice at most (a frame that alone needs more than the whole
    // atlas draws some glyphs wrong however often it tries).
    for (int pass = 0; pass < 2; ++pass) {
        const uint64_t generation = atlas_.Generation();
        back_.clear();
        front_.clear();
        Emit(back_, frame.behind, uiCaches_[0]);
        // The interface over the view and the overlays go out in one call.
        Emit(front_, frame.front, uiCaches_[1]);
        Emit(front_, frame.overlay, uiCaches_[2]);
        if (atlas_.Generation() == generation) break;
    }
}

void GlRenderer::FlushUi(const std::vector<UiVertex>& vertices, glm::ivec2 screen,
                         float pixelScale) {
    if (vertices.empty()) return;
    if (recording_ != nullptr) RecordUi(vertices);
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, pictureAtlas_);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, atlas_.Texture());
    gl::BindVertexArray(uiVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                   vertices.data(), GL_STREAM_DRAW);
    const glm::vec2 target = glm::vec2(screen) * pixelScale;
    bool targetSet[3] = {false, false, false};
    // Runs of one kind, in the layer's order, so that what is blended over what stays the same.
    for (size_t first = 0; first < vertices.size();) {
        const int kind = UiKind(vertices[first].uvMode.z);
        size_t end = first + 1;
        while (end < vertices.size() && UiKind(vertices[end].uvMode.z) == kind)
            ++end;
        gl::UseProgram(uiPrograms_[kind]);
        if (!targetSet[kind]) {
            gl::Uniform2f(uiTargets_[kind], target.x, target.y);
            targetSet[kind] = true;
        }
        gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(end - first));
        ++drawCalls_;
        ++blendedDrawCalls_;
        first = end;
    }
    triangles_ += static_cast<int64_t>(vertices.size() / 3);
    blendedTriangles_ += static_cast<int64_t>(vertices.size() / 3);
    gl::BindVertexArray(0);
}

void GlRenderer::DrawScene(const engine::DrawCamera& camera,
                           const std::vector<engine::DrawMesh>& meshes,
                           const engine::DrawLighting& light, const FrameExtras& extras) {
    if (!sceneLinked_) return;
    const glm::mat4 view = camera.view;
    glm::mat4 proj = camera.projection;
    proj = glm::translate(glm::mat4(1.0f), glm::vec3(extras.shake * 2.0f, 0.0f)) * proj;
    const glm::mat4 viewProj = proj * view;
    const glm::mat4 eyeFrame = glm::inverse(view);
    const glm::vec3 right = glm::normalize(glm::vec3(eyeFrame[0]));
    const glm::vec3 up = glm::normalize(glm::vec3(eyeFrame[1]));
    const glm::vec3 back = glm::normalize(glm::vec3(eyeFrame[2]));
    const glm::vec3 eye = glm::vec3(eyeFrame[3]);
    // Key light over the viewer's right shoulder, a cool fill from the lower left.
    const glm::vec3 key = glm::normalize(back + up * 0.9f + right * 0.6f);
    const glm::vec3 fill = glm::normalize(back * 0.5f - right - up * 0.3f);
    // How tall a thing of unit size looks one unit away, as a share of half the view's height
    // (an orthographic lens shows nothing small by distance).
    const bool perspective = proj[2][3] != 0.0f && proj[3][3] == 0.0f;
    const float tallest = perspective ? std::abs(proj[1][1]) : 0.0f;

    // The view's six sides as planes in the world, each facing in and scaled to unit length
    // (clip space's -w <= x, y, z <= w, from the rows of the matrix): a mesh whose bounding sphere
    // lies wholly behind one of them can put no fragment on screen. In the minigun's fire nearly
    // a third of the triangles handed over were of casings flying past the viewer or lying out of
    // frame.
    glm::vec4 sides[6];
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec4 row = glm::row(viewProj, axis);
        sides[2 * axis] = glm::row(viewProj, 3) + row;
        sides[2 * axis + 1] = glm::row(viewProj, 3) - row;
    }
    for (glm::vec4& side : sides)
        side /= glm::length(glm::vec3(side));
    auto outOfView = [&](glm::vec3 centre, float radius) {
        // A hundredth of the sphere to spare, so that rounding never leaves out an edge.
        return std::any_of(std::begin(sides), std::end(sides), [&](const glm::vec4& side) {
            return glm::dot(glm::vec3(side), centre) + side.w < -radius * 1.01f;
        });
    };

    // The lists are kept from frame to frame, so that a frame like the last allocates nothing.
    std::vector<SceneItem>& opaque = opaque_;
    std::vector<SceneItem>& translucent = translucent_;
    opaque.clear();
    translucent.clear();
    outOfView_ = 0;
    for (const engine::DrawMesh& shown : meshes) {
        if (!shown.mesh) continue;
        GpuMesh* gpu = Upload(shown.mesh);
        if (gpu == nullptr) continue;
        const glm::mat3 turn(shown.model);
        const float size = gpu->reach * std::max({glm::length(turn[0]), glm::length(turn[1]),
                                                  glm::length(turn[2])});
        if (cullOutOfView_ && outOfView(glm::vec3(shown.model[3]), size)) {
            ++outOfView_;
            continue;
        }
        const glm::vec4 viewPos = view * shown.model[3];
        std::vector<SceneItem>& into =
            gpu->translucent || shown.tint.a < 0.999f ? translucent : opaque;
        const float distance = -viewPos.z - size;
        const bool small = distance > 0.0f && size * tallest < SMALL_ON_SCREEN * distance;
        into.push_back(
            {gpu, shown.model, shown.tint, shown.mesh->emissive, small, viewPos.z, into.size()});
    }
    if (opaque.empty() && translucent.empty()) return;
    // Opaque: grouped by mesh, the meshes in the order they came in, so that of equally near
    // ones the same one shows every run (not by where their records lie in memory). See-through:
    // back to front (view z grows towards the eye), grouped only where neighbours share a mesh so
    // that the order holds. Ties keep the list's order (a sort on the place in it too, where a
    // stable sort would take a buffer).
    std::sort(opaque.begin(), opaque.end(), [](const SceneItem& a, const SceneItem& b) {
        return a.mesh != b.mesh ? a.mesh->made < b.mesh->made : a.order < b.order;
    });
    std::sort(translucent.begin(), translucent.end(), [](const SceneItem& a, const SceneItem& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });

    using Instance = SceneInstance;
    using Batch = SceneBatch;
    std::vector<Instance>& instances = instances_;
    instances.clear();
    std::vector<Batch>& batches = batches_;
    batches.clear();
    auto collect = [&](const std::vector<SceneItem>& items, bool seeThrough) {
        for (const SceneItem& item : items) {
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
            const bool joins = !batches.empty() && batches.back().mesh == item.mesh &&
                               batches.back().emissive == item.emissive &&
                               batches.back().translucent == seeThrough &&
                               batches.back().small == item.small;
            if (!joins)
                batches.push_back(
                    {item.mesh, item.emissive, seeThrough, item.small, instances.size(), 0});
            instances.push_back({item.model, normal[0], normal[1], normal[2], item.tint});
            ++batches.back().count;
        }
    };
    collect(opaque, false);
    collect(translucent, true);
    if (recording_ != nullptr) RecordScene(viewProj, eye, key, fill, light);

    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                   instances.data(), GL_STREAM_DRAW);

    // Both mesh programs get the frame's light: the unlit one has none of these but the view.
    for (const MeshProgram* program : {&litProgram_, &unlitProgram_}) {
        gl::UseProgram(program->id);
        gl::UniformMatrix4fv(program->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        gl::Uniform3f(program->eye, eye.x, eye.y, eye.z);
        gl::Uniform3f(program->key, key.x, key.y, key.z);
        gl::Uniform3f(program->fill, fill.x, fill.y, fill.z);
        auto colour = [](int at, glm::vec3 c) { gl::Uniform3f(at, c.r, c.g, c.b); };
        colour(program->keyColor, light.keyColor);
        colour(program->fillColor, light.fillColor);
        colour(program->sky, light.skyAmbient);
        colour(program->ground, light.groundAmbient);
        gl::Uniform1f(program->specular, light.specular);
        gl::Uniform1f(program->shininess, light.shininess);
        gl::Uniform1f(program->rim, light.rim);
    }
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    auto bind = [&](const Batch& batch) {
        gl::BindVertexArray(batch.mesh->vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const size_t base = batch.first * sizeof(Instance);
        for (unsigned k = 0; k < 4; ++k) {
            gl::VertexAttribPointer(
                3 + k, 4, GL_FLOAT, GL_FALSE, stride,
                Offset(base + offsetof(Instance, model) + k * sizeof(glm::vec4)));
        }
        gl::VertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride,
                                Offset(base + offsetof(Instance, normal0)));
        gl::VertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride,
                                Offset(base + offsetof(Instance, normal1)));
        gl::VertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, stride,
                                Offset(base + offsetof(Instance, normal2)));
        gl::VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                                Offset(base + offsetof(Instance, tint)));
    };
    // Depth first, colour masked off: the lighting below then runs about once a pixel for the
    // opaque meshes, however many of them overlap there (the booth's walls, bench, targets and
    // gun do). Both passes place vertices with the same words (MESH_VS), so the depths match
    // exactly, and a pixel shows what it showed without this pass: the nearest fragment, the
    // last drawn of equally near ones. The counts below are the scene's; this pass is not
    // counted in them.
    // This pass may leave out anything: the lit pass tests and writes depth as well, so a
    // pixel still shows the nearest fragment, the last drawn of equally near ones; what is left
    // out here is only shaded more often there. So it skips back faces (behind front faces
    // nearly everywhere: a sheet seen from behind or a mirrored mesh is merely shaded more)
    // and what is small on screen (casings, a bullet, thin parts far off), which hides too
    // little to pay for its triangles twice.
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl::Enable(GL_CULL_FACE);
    gl::UseProgram(depthProgram_);
    gl::UniformMatrix4fv(depthViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    bool depthDrawn = false;
    for (const Batch& batch : batches) {
        if (batch.translucent) break;
        if (batch.small) continue;
        bind(batch);
        gl::DrawElementsInstanced(GL_TRIANGLES, batch.mesh->count, GL_UNSIGNED_INT, nullptr,
                                  static_cast<GLsizei>(batch.count));
        depthDrawn = true;
    }
    gl::Disable(GL_CULL_FACE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // llvmpipe bins every triangle on this thread and starts its raster threads only when it is
    // handed a flush, so left alone the two take turns: this thread bins the whole frame while
    // they wait, then they shade it while this one waits in the swap. Handed over in parts, they
    // fill in depth while the lit pass is binned, and shade what comes before the opaque mesh
    // with the most triangles (the gun) while that one, the longest to bin, is binned. Only
    // there: a tiling GPU, as in a phone, would write its tiles out and read them back in.
    size_t handOverBefore = batches.size();
    if (handOverInParts_) {
        if (depthDrawn) HandOver();
        int64_t most = 0;
        for (size_t i = 0; i < batches.size() && !batches[i].translucent; ++i) {
            const int64_t triangles = static_cast<int64_t>(batches[i].mesh->count / 3) *
                                      static_cast<int64_t>(batches[i].count);
            if (triangles > most) {
                most = triangles;
                handOverBefore = i;
            }
        }
    }
    bool blending = false;
    const MeshProgram* current = nullptr;
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& batch = batches[i];
        if (i == handOverBefore && i > 0) HandOver();
        if (batch.translucent && !blending) {
            gl::Enable(GL_BLEND);
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            gl::DepthMask(GL_FALSE);
            blending = true;
        }
        const MeshProgram* program = batch.emissive ? &unlitProgram_ : &litProgram_;
        if (program != current) {
            gl::UseProgram(program->id);
            current = program;
        }
        gl::Uniform1f(program->shine, batch.mesh->shine);
        if (recording_ != nullptr) RecordMeshes(batch);
        bind(batch);
        gl::DrawElementsInstanced(GL_TRIANGLES, batch.mesh->count, GL_UNSIGNED_INT, nullptr,
                                  static_cast<GLsizei>(batch.count));
        ++drawCalls_;
        const int64_t submitted =
            static_cast<int64_t>(batch.mesh->count / 3) * static_cast<int64_t>(batch.count);
        triangles_ += submitted;
        if (batch.translucent) {
            ++blendedDrawCalls_;
            blendedTriangles_ += submitted;
        }
    }
    gl::DepthMask(GL_TRUE);
    gl::BindVertexArray(0);
}

void GlRenderer::HandOver() {
    gl::Flush();
    ++handOvers_;
}

void GlRenderer::DrawFrame(const engine::DrawList& frame, float pixelScale,
                           const FrameExtras& extras) {
    const glm::ivec2 screen = frame.screen;
    recording_ = std::exchange(record_, nullptr);
    if (recording_ != nullptr) {
        recording_->assign("gunsim frame 1\nscreen ");
        recording_->append(
            std::to_string(static_cast<int>(static_cast<float>(screen.x) * pixelScale)));
        recording_->append(" ");
        recording_->append(
            std::to_string(static_cast<int>(static_cast<float>(screen.y) * pixelScale)));
        recording_->append("\n");
    }
    ++frame_;
    drawCalls_ = 0;
    handOvers_ = 0;
    blendedDrawCalls_ = 0;
    triangles_ = 0;
    blendedTriangles_ = 0;
    LinkSceneFor(frame);
    DrawPictures(frame);
    gl::Viewport(0, 0, static_cast<int>(static_cast<float>(screen.x) * pixelScale),
                 static_cast<int>(static_cast<float>(screen.y) * pixelScale));
    gl::DepthMask(GL_TRUE);
    CollectUi(frame, pixelScale);
    gl::ClearColor(clearColor_.r, clearColor_.g, clearColor_.b, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FlushUi(back_, screen, pixelScale);
    DrawScene(frame.camera, frame.meshes, frame.lighting, extras);
    FlushUi(front_, screen, pixelScale);
    if (recording_ != nullptr) recording_->append("end\n");
    recording_ = nullptr;

    if (frame_ % 120 == 0) {
        // A picture no one but this renderer holds any more is not coming back.
        std::erase_if(pictures_,
                      [](const auto& entry) { return entry.second.keep.use_count() == 1; });
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (frame_ - it->second.lastUsed > MESH_IDLE_FRAMES) {
                gl::DeleteVertexArrays(1, &it->second.vao);
                gl::DeleteBuffers(1, &it->second.vbo);
                gl::DeleteBuffers(1, &it->second.ibo);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// The recorded frame is text, a record a line, every number as "%.9g" (a float to the bit), in
// the order the frame hands things over:
//   gunsim frame 1
//   screen W H                the target's size in pixels
//   ui N                      N interface triangles, blended over what is there, no depth test;
//                             3N lines "x y lx ly r g b a hx hy radius border": the place in
//                             target pixels, then as UiVertex has it
//   view M0 ... M15           the view-projection, column by column
//   eye X Y Z / key X Y Z / fill X Y Z       the eye and the two lights' directions
//   light KR KG KB FR FG FB SR SG SB GR GG GB SPECULAR SHININESS RIM
//   mesh lit|unlit opaque|blended SHINE N D  N triangles, depth tested (opaque ones written),
//                             D 1 where the depth pass drew them first: 3N lines
//                             "x y z nx ny nz r g b a", in the world, the normal as the vertex
//                             shader hands it on (not unit length), colour times tint
//   end
namespace {
void AppendNumbers(std::string& out, std::initializer_list<float> numbers) {
    char text[24];
    const char* gap = "";
    for (const float n : numbers) {
        const int length = std::snprintf(text, sizeof text, "%s%.9g", gap, static_cast<double>(n));
        out.append(text, static_cast<size_t>(length));
        gap = " ";
    }
    out.push_back('\n');
}
}  // namespace

void GlRenderer::RecordUi(const std::vector<UiVertex>& vertices) {
    recording_->append("ui " + std::to_string(vertices.size() / 3) + "\n");
    for (const UiVertex& v : vertices) {
        AppendNumbers(*recording_,
                      {v.position.x, v.position.y, v.local.x, v.local.y, v.color.r, v.color.g,
                       v.color.b, v.color.a, v.shape.x, v.shape.y, v.shape.z, v.shape.w});
    }
}

void GlRenderer::RecordScene(const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 key,
                             glm::vec3 fill, const engine::DrawLighting& light) {
    std::string& out = *recording_;
    out.append("view ");
    const float* m = glm::value_ptr(viewProj);
    AppendNumbers(out, {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11],
                        m[12], m[13], m[14], m[15]});
    out.append("eye ");
    AppendNumbers(out, {eye.x, eye.y, eye.z});
    out.append("key ");
    AppendNumbers(out, {key.x, key.y, key.z});
    out.append("fill ");
    AppendNumbers(out, {fill.x, fill.y, fill.z});
    out.append("light ");
    AppendNumbers(out,
                  {light.keyColor.r, light.keyColor.g, light.keyColor.b, light.fillColor.r,
                   light.fillColor.g, light.fillColor.b, light.skyAmbient.r, light.skyAmbient.g,
                   light.skyAmbient.b, light.groundAmbient.r, light.groundAmbient.g,
                   light.groundAmbient.b, light.specular, light.shininess, light.rim});
}

void GlRenderer::RecordMeshes(const SceneBatch& batch) {
    const engine::MeshData& mesh = *batch.mesh->keep;
    std::string& out = *recording_;
    out.append(batch.emissive ? "mesh unlit " : "mesh lit ");
    out.append(batch.translucent ? "blended " : "opaque ");
    char shine[24];
    std::snprintf(shine, sizeof shine, "%.9g ", static_cast<double>(batch.mesh->shine));
    out.append(shine);
    out.append(std::to_string(mesh.TriangleCount() * batch.count));
    out.append(!batch.translucent && !batch.small ? " 1\n" : " 0\n");
    for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
        const SceneInstance& instance = instances_[i];
        const glm::mat3 normal(instance.normal0, instance.normal1, instance.normal2);
        for (const uint32_t index : mesh.indices) {
            const engine::Vertex& v = mesh.vertices[index];
            const glm::vec4 world = instance.model * glm::vec4(v.position, 1.0f);
            const glm::vec3 n = normal * v.normal;
            const glm::vec4 c = v.color * instance.tint;
            AppendNumbers(out, {world.x, world.y, world.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
        }
    }
}

bool GlRenderer::PlacePicture(const std::shared_ptr<const engine::RenderTexture>& picture) {
    const glm::ivec2 size = glm::min(picture->size, PICTURE_ATLAS - glm::ivec2(2 * PICTURE_GAP));
    if (size.x <= 0 || size.y <= 0) return false;
    if (shelf_.x + PICTURE_GAP + size.x > PICTURE_ATLAS.x) {
        shelf_ = {0, shelf_.y + shelfHeight_};
        shelfHeight_ = 0;
    }
    if (shelf_.y + PICTURE_GAP + size.y > PICTURE_ATLAS.y) return false;
    pictures_[picture.get()] = PictureTile{shelf_ + glm::ivec2(PICTURE_GAP), size, picture};
    shelf_.x += PICTURE_GAP + size.x;
    shelfHeight_ = std::max(shelfHeight_, PICTURE_GAP + size.y);
    return true;
}

void GlRenderer::DrawPictures(const engine::DrawList& frame) {
    std::vector<const engine::RenderTexture*> fresh;
    for (const std::shared_ptr<const engine::RenderTexture>& picture : frame.renderTextures) {
        if (!picture || pictures_.contains(picture.get())) continue;
        if (!PlacePicture(picture)) {
            // The atlas is full: it starts again with the pictures still held, drawn anew.
            std::vector<std::shared_ptr<const engine::RenderTexture>> held;
            for (const auto& [key, tile] : pictures_) {
                if (tile.keep.use_count() > 1) held.push_back(tile.keep);
            }
            pictures_.clear();
            shelf_ = glm::ivec2(0);
            shelfHeight_ = 0;
            fresh.clear();
            for (const auto& kept : held) {
                if (PlacePicture(kept)) fresh.push_back(kept.get());
            }
            if (!PlacePicture(picture)) continue;  // larger than the atlas can ever hold
        }
        fresh.push_back(picture.get());
    }
    if (fresh.empty()) return;

    int previous = 0;
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (pictureAtlas_ == 0) {
        gl::GenTextures(1, &pictureAtlas_);
        gl::BindTexture(GL_TEXTURE_2D, pictureAtlas_);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PICTURE_ATLAS.x, PICTURE_ATLAS.y, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, PICTURE_MIP_LEVELS);
        gl::GenRenderbuffers(1, &pictureDepth_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, pictureDepth_);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, PICTURE_ATLAS.x,
                                PICTURE_ATLAS.y);
        gl::GenFramebuffers(1, &pictureFbo_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureAtlas_,
                                 0);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                    pictureDepth_);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // No pictures on this device: the cards show their names alone.
            gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous));
            gl::DeleteFramebuffers(1, &pictureFbo_);
            gl::DeleteRenderbuffers(1, &pictureDepth_);
            gl::DeleteTextures(1, &pictureAtlas_);
            pictureFbo_ = pictureDepth_ = pictureAtlas_ = 0;
            pictures_.clear();
            return;
        }
        gl::Viewport(0, 0, PICTURE_ATLAS.x, PICTURE_ATLAS.y);
        gl::ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    // The atlas is drawn into, never sampled meanwhile.
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    gl::Enable(GL_SCISSOR_TEST);
    for (const engine::RenderTexture* picture : fresh) {
        const auto it = pictures_.find(picture);
        if (it != pictures_.end()) DrawPicture(it->second);
    }
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindTexture(GL_TEXTURE_2D, pictureAtlas_);
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous));
}

void GlRenderer::DrawPicture(const PictureTile& tile) {
    const engine::RenderTexture& picture = *tile.keep;
    // The tile and half the gap around it: what an earlier picture left there goes.
    const glm::ivec2 from = glm::max(tile.at - PICTURE_GAP / 2, glm::ivec2(0));
    const glm::ivec2 to = glm::min(tile.at + tile.size + PICTURE_GAP / 2, PICTURE_ATLAS);
    gl::Scissor(from.x, from.y, to.x - from.x, to.y - from.y);
    gl::Viewport(tile.at.x, tile.at.y, tile.size.x, tile.size.y);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(picture.clearColor.r, picture.clearColor.g, picture.clearColor.b,
                   picture.clearColor.a);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene(picture.camera, picture.meshes, picture.lighting, FrameExtras{});
    ++picturesDrawn_;
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; pictures start at the top. Pictures are opaque.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row),
            row, flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    }
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    return flipped;
}

std::vector<uint8_t> GlRenderer::RenderOffscreen(const engine::DrawList& frame, int superSize,
                                                 const FrameExtras& extras) {
    const glm::ivec2 screen = frame.screen;
    const int w = screen.x * superSize;
    const int h = screen.y * superSize;
    int maxSize = 0;
    gl::GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) return {};
    unsigned fbo = 0, color = 0, depth = 0;
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::GenRenderbuffers(1, &color);
    gl::BindRenderbuffer(GL_RENDERBUFFER, color);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    gl::GenRenderbuffers(1, &depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                depth);
    std::vector<uint8_t> pixels;
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        --frame_;  // the same frame again, larger
        DrawFrame(frame, static_cast<float>(superSize), extras);
        pixels = ReadPixels(w, h);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::DeleteRenderbuffers(1, &color);
    gl::DeleteRenderbuffers(1, &depth);
    gl::DeleteFramebuffers(1, &fbo);
    return pixels;
}

}  // namespace platform
