#pragma once
// What one frame shows, as plain data. The world fills it at the render step (frame order 10)
// from the scene and the interface, the layers that own overlays add theirs (the test ads), and
// the platform draws it without looking at the world: a second renderer needs only this file and
// MeshData.h. The world keeps the last one (World::LastDrawList) for tests and the state dump.
//
// Screen coordinates are the layout's pixels with the origin bottom left; a renderer scales them
// to its target. Within a layer, later entries draw over earlier ones.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshData.h"

namespace engine {

/// The eye of the 3D view.
struct DrawCamera {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    /// False when no main camera is on (splash, loading): the view is the fallback one.
    bool fromScene = false;
};

/// How the 3D view is lit, as the scene sets it (engine/render/SceneLighting.h): a key light over
/// the viewer's shoulder, a fill from the other side, a sky and ground ambient, highlights and a
/// rim that lifts dark shapes off what is behind them. The defaults are the lighting of a scene
/// that sets none.
struct DrawLighting {
    glm::vec3 keyColor{1.0f, 0.97f, 0.9f};
    glm::vec3 fillColor{0.18f, 0.22f, 0.28f};
    glm::vec3 skyAmbient{0.32f, 0.34f, 0.38f};
    glm::vec3 groundAmbient{0.10f, 0.09f, 0.08f};
    /// Strength and tightness of the key light's highlights, on a mesh of full shine.
    float specular = 0.35f;
    float shininess = 40.0f;
    float rim = 0.2f;
};

/// A mesh at its place in the world. Emissive meshes draw unlit; a mesh with see-through corners
/// or a tint below full alpha draws see-through, back to front.
struct DrawMesh {
    std::shared_ptr<const MeshData> mesh;
    glm::mat4 model{1.0f};
    /// Multiplies every vertex colour.
    glm::vec4 tint{1.0f};
    /// The object that shows it.
    std::string source;
};

/// A picture the renderer draws once into a texture of its own: meshes seen from a camera of the
/// picture's, on a ground of `clearColor` (see-through unless set). Interface quads of kind
/// Picture show it. Made once and never changed: the renderer keeps the texture for as long as
/// anyone else holds the picture, so another look is another picture, and a frame that shows
/// the same picture again costs one textured quad.
struct RenderTexture {
    /// What it shows (tests, logs).
    std::string name;
    /// Texels.
    glm::ivec2 size{0};
    DrawCamera camera;
    DrawLighting lighting;
    std::vector<DrawMesh> meshes;
    glm::vec4 clearColor{0.0f};
};

enum class DrawTextAlign { Left, Centre, Right };

/// One interface primitive: a rectangle (rounded when `radius` > 0, with a border of `edge`
/// colour when `border` > 0), a line of text centred vertically in its rectangle, or a render
/// texture's picture filling its rectangle, tinted by `color`.
struct DrawPrimitive {
    enum class Kind { Quad, Text, Picture };
    Kind kind = Kind::Quad;
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    /// The fill of a quad, the colour of a text.
    glm::vec4 color{1.0f};
    glm::vec4 edge{0.0f};
    float radius = 0.0f;
    float border = 0.0f;
    std::string text;
    /// Letter height in screen pixels.
    float fontPixels = 0.0f;
    DrawTextAlign align = DrawTextAlign::Centre;
    /// What a Picture shows; one of the list's render textures.
    std::shared_ptr<const RenderTexture> picture;
    /// The object that put it there; empty for overlays.
    std::string source;
};

/// Appends a quad; one that would show nothing (no area, fully transparent) is left out.
void AddQuad(std::vector<DrawPrimitive>& layer, glm::vec2 min, glm::vec2 size, glm::vec4 fill,
             glm::vec4 edge = glm::vec4(0.0f), float radius = 0.0f, float border = 0.0f,
             std::string_view source = {});
/// Appends a line of text; an empty or fully transparent one is left out.
void AddText(std::vector<DrawPrimitive>& layer, glm::vec2 min, glm::vec2 size,
             std::string_view text, float fontPixels, glm::vec4 color, DrawTextAlign align,
             std::string_view source = {});
/// Empties a layer for the next frame. Its primitives are kept aside, with their strings'
/// storage, for the next AddQuad and AddText on this thread to fill, so that a frame like the
/// last allocates nothing.
void ClearLayer(std::vector<DrawPrimitive>& layer);
/// Appends a picture of a render texture and lists the texture in the frame's render-to-texture
/// pass (once, however many quads show it); none without a picture or area.
struct DrawList;
void AddPicture(DrawList& frame, std::vector<DrawPrimitive>& layer, glm::vec2 min, glm::vec2 size,
                std::shared_ptr<const RenderTexture> picture, glm::vec4 tint,
                std::string_view source = {});

struct DrawList {
    /// The frame it was made in.
    int64_t frame = 0;
    /// The layout's screen size, in pixels.
    glm::ivec2 screen{0};
    /// What the picture starts from (an opaque backdrop behind everything becomes this colour).
    glm::vec4 clearColor{0.055f, 0.06f, 0.07f, 1.0f};
    DrawCamera camera;
    /// The render-to-texture pass: the pictures this frame's interface shows, in the order first
    /// shown. A renderer draws each one it has not drawn yet before the frame, and keeps it.
    std::vector<std::shared_ptr<const RenderTexture>> renderTextures;
    DrawLighting lighting;
    /// Canvases that draw behind the 3D view, by sort order.
    std::vector<DrawPrimitive> behind;
    /// The 3D view: mesh renderers, then sprites standing in the view as cards.
    std::vector<DrawMesh> meshes;
    /// Canvases over the 3D view, by sort order.
    std::vector<DrawPrimitive> front;
    /// Over everything: what overlay painters add (the test ads), then the interface-pass labels.
    std::vector<DrawPrimitive> overlay;
};

}  // namespace engine
