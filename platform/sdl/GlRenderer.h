#pragma once
// The OpenGL 3.3 core renderer of a frame's draw list: the 3D view lit from the list's camera
// between the interface behind it and the interface over it, then the overlays. It sees nothing
// but the list. All rectangles, text and pictures of a layer go out in one draw call (rounded
// rectangles are shaded from their distance field, glyphs come from one atlas, the list's render
// textures are drawn once each into another); meshes are uploaded once and drawn one call each.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/sdl/GlyphAtlas.h"

namespace platform {

/// What the platform adds on top of the scene when a frame is drawn.
struct FrameExtras {
    glm::vec2 shake{0.0f};  ///< camera shake, fraction of the screen
};

class GlRenderer {
  public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the interface's shaders and opens the font; the context must be current. False
    /// with a reason.
    bool Init(const std::string& fontPath, std::string& error);

    /// Whether the 3D view's programs are linked. They are not needed for a first picture without
    /// a mesh (a splash, a menu), and on a software driver they are most of the shaders' cost:
    /// they are linked for the frame after the first, or for the first frame that shows a mesh.
    bool SceneProgramsLinked() const { return sceneLinked_; }
    /// Why the 3D view's programs could not be linked, once; empty otherwise. Meshes are not
    /// drawn after such a failure, the interface still is.
    std::string TakeSceneError() { return std::exchange(sceneError_, std::string()); }

    /// Draws a frame into the bound framebuffer. The list's screen is the layout's size (pixels
    /// the game thinks in); the target is `pixelScale` times as large.
    void DrawFrame(const engine::DrawList& frame, float pixelScale, const FrameExtras& extras);

    /// Reads the bound framebuffer, rows top first, RGBA.
    std::vector<uint8_t> ReadPixels(int width, int height) const;

    /// Draws the frame at `superSize` times the screen size into an offscreen target and reads it.
    /// Empty when the target cannot be made.
    std::vector<uint8_t> RenderOffscreen(const engine::DrawList& frame, int superSize,
                                         const FrameExtras& extras);

    /// Draw calls of the last frame (tests, benchmarks).
    int LastDrawCalls() const { return drawCalls_; }
    /// Triangles the last frame submitted, every instance counted; of them, those drawn blended
    /// (see-through meshes and the interface), and the calls that drew them.
    int64_t LastTriangles() const { return triangles_; }
    int64_t LastBlendedTriangles() const { return blendedTriangles_; }
    int LastBlendedDrawCalls() const { return blendedDrawCalls_; }
    /// Render textures drawn so far (each once, however many frames show it).
    int PicturesDrawn() const { return picturesDrawn_; }
    /// Whether the scene is handed to the driver in parts (see DrawScene). Init turns it on
    /// where it pays; a flush cannot change a pixel, so tests may turn it either way.
    void HandOverInParts(bool on) { handOverInParts_ = on; }
    bool HandsOverInParts() const { return handOverInParts_; }
    /// Flushes the last frame made before its end.
    int LastHandOvers() const { return handOvers_; }
    /// Whether meshes wholly outside the view are left out (on unless a test turns it off: what
    /// lies outside the view draws no pixel, so the picture is the same either way).
    void LeaveOutWhatIsOutOfView(bool on) { cullOutOfView_ = on; }
    /// Meshes the last frame left out so (every instance counted).
    int LastOutOfView() const { return outOfView_; }
    /// The next frame drawn also writes, into `into`, every triangle it hands over for colour,
    /// in the order it hands them over, with the view and the light (the form is written out
    /// beside RecordMeshes): what any program drawing the same frame has to draw. For the
    /// benchmarks' floor; one frame only, and `into` must outlive it.
    void RecordNextFrame(std::string* into) { record_ = into; }

  private:
    /// A mesh program and where its uniforms are.
    struct MeshProgram {
        unsigned id = 0;
        int viewProj = -1, eye = -1, key = -1, fill = -1, keyColor = -1, fillColor = -1, sky = -1,
            ground = -1, specular = -1, shininess = -1, rim = -1, shine = -1;
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
        bool translucent = false;
        float shine = 1.0f;
        float reach = 0.0f;  // the farthest a vertex lies from the mesh's origin
        std::shared_ptr<const engine::MeshData> keep;  // keeps the key's address unique
        int64_t lastUsed = 0;
        uint64_t made = 0;  // the order meshes came in: the order opaque ones are drawn in
    };
    struct UiVertex {
        glm::vec2 position;
        glm::vec2 local;  // from the rectangle's centre, target pixels
        glm::vec4 color;
        glm::vec4 edge;
        glm::vec4 shape;   // half width, half height, corner radius, border width (target pixels)
        glm::vec3 uvMode;  // atlas u, v, and 0 rectangle / 1 glyph / 2 picture
    };

    // What a layer's interface primitive was last frame, and where its vertices lie in the
    // layer's copy of them.
    struct UiShape {
        bool cached = false;
        engine::DrawPrimitive::Kind kind = engine::DrawPrimitive::Kind::Quad;
        glm::vec2 min{0.0f}, size{0.0f};
        glm::vec4 color{0.0f}, edge{0.0f};
        float radius = 0.0f, border = 0.0f, fontPixels = 0.0f;
        engine::DrawTextAlign align = engine::DrawTextAlign::Centre;
        std::string text;
        size_t first = 0, count = 0;
        bool Same(const engine::DrawPrimitive& p) const;
        void Take(const engine::DrawPrimitive& p);
    };
    struct UiCache {
        std::vector<UiShape> shapes;
        std::vector<UiVertex> vertices;
        float scale = 0.0f;
        uint64_t atlasGeneration = 0;
    };
    struct SceneItem {
        GpuMesh* mesh;
        glm::mat4 model;
        glm::vec4 tint;
        bool emissive;
        bool small;  // too small on screen to hide much: not in the depth pass
        float depth;
        size_t order;
    };
    struct SceneInstance {
        glm::mat4 model;
        glm::vec3 normal0, normal1, normal2;
        glm::vec4 tint;
    };
    struct SceneBatch {
        GpuMesh* mesh;
        bool emissive;
        bool translucent;
        bool small;
        size_t first;
        size_t count;
    };
    // A render texture's place in the picture atlas, texels from the bottom left.
    struct PictureTile {
        glm::ivec2 at{0};
        glm::ivec2 size{0};
        std::shared_ptr<const engine::RenderTexture> keep;
    };

    GpuMesh* Upload(const std::shared_ptr<const engine::MeshData>& mesh);
    void DrawScene(const engine::DrawCamera& camera, const std::vector<engine::DrawMesh>& meshes,
                   const engine::DrawLighting& light, const FrameExtras& extras);
    // The frame's render-to-texture pass: every picture not in the atlas yet is drawn into it.
    void DrawPictures(const engine::DrawList& frame);
    bool PlacePicture(const std::shared_ptr<const engine::RenderTexture>& picture);
    void DrawPicture(const PictureTile& tile);
    void CollectUi(const engine::DrawList& frame, float pixelScale);
    void Emit(std::vector<UiVertex>& out, const std::vector<engine::DrawPrimitive>& layer,
              UiCache& cache);
    void FlushUi(const std::vector<UiVertex>& vertices, glm::ivec2 screen, float pixelScale);
    /// Hands what is drawn so far to the driver to rasterise (DrawScene says when).
    void HandOver();
    void RecordUi(const std::vector<UiVertex>& vertices);
    void RecordScene(const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 key, glm::vec3 fill,
                     const engine::DrawLighting& light);
    void RecordMeshes(const SceneBatch& batch);
    static bool LinkMesh(MeshProgram& program, const char* fragment, std::string& error);
    /// Links the 3D view's programs the first time this frame needs them or a frame was drawn.
    void LinkSceneFor(const engine::DrawList& frame);

    // Primitives in screen pixels (origin bottom left), scaled to the target by the current scale.
    void Rect(std::vector<UiVertex>& out, glm::vec2 min, glm::vec2 size, glm::vec4 fill,
              glm::vec4 edge = glm::vec4(0.0f), float radius = 0.0f, float border = 0.0f);
    void Label(std::vector<UiVertex>& out, glm::vec2 min, glm::vec2 size, const std::string& text,
               float fontPixels, glm::vec4 color, int align);
    void Picture(std::vector<UiVertex>& out, const engine::DrawPrimitive& shown);

    // The meshes' lit and unlit (emissive) programs, and the depth pass's.
    MeshProgram litProgram_, unlitProgram_;
    unsigned depthProgram_ = 0;
    int depthViewProj_ = -1;
    bool sceneLinked_ = false;
    bool sceneFailed_ = false;
    std::string sceneError_;
    unsigned uiPrograms_[3] = {0, 0, 0};  // rounded boxes, glyphs, pictures
    int uiTargets_[3] = {-1, -1, -1};
    unsigned uiVao_ = 0, uiVbo_ = 0;
    unsigned instanceVbo_ = 0;
    GlyphAtlas atlas_;
    std::unordered_map<const engine::MeshData*, GpuMesh> meshes_;
    uint64_t meshesMade_ = 0;
    // Every render texture in one atlas, so a run of pictures stays one draw call.
    unsigned pictureAtlas_ = 0, pictureFbo_ = 0, pictureDepth_ = 0;
    std::unordered_map<const engine::RenderTexture*, PictureTile> pictures_;
    glm::ivec2 shelf_{0};  // where the next tile goes on the current shelf
    int shelfHeight_ = 0;
    int picturesDrawn_ = 0;
    std::vector<UiVertex> back_, front_;
    UiCache uiCaches_[3];  // behind, front, overlay
    std::vector<SceneItem> opaque_, translucent_;
    std::vector<SceneInstance> instances_;
    std::vector<SceneBatch> batches_;
    float scale_ = 1.0f;
    glm::vec4 clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
    int64_t frame_ = 0;
    int drawCalls_ = 0;
    int blendedDrawCalls_ = 0;
    int64_t triangles_ = 0;
    int64_t blendedTriangles_ = 0;
    bool handOverInParts_ = false;
    int handOvers_ = 0;
    bool cullOutOfView_ = true;
    int outOfView_ = 0;
    std::string* record_ = nullptr;     // asked for the next frame
    std::string* recording_ = nullptr;  // the frame being drawn's
};

}  // namespace platform
