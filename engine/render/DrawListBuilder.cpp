#include "engine/render/DrawListBuilder.h"

#include <algorithm>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Primitives of cleared layers, waiting to be filled again (most recently cleared last).
thread_local std::vector<DrawPrimitive> spare;

// A primitive at the end of the layer with every field at its default, its strings empty but
// keeping the storage a spare one had.
DrawPrimitive& Append(std::vector<DrawPrimitive>& layer) {
    if (spare.empty()) return layer.emplace_back();
    DrawPrimitive& p = layer.emplace_back(std::move(spare.back()));
    spare.pop_back();
    std::string text = std::move(p.text);
    std::string source = std::move(p.source);
    p = DrawPrimitive{};
    text.clear();
    source.clear();
    p.text = std::move(text);
    p.source = std::move(source);
    return p;
}

}  // namespace

void ClearLayer(std::vector<DrawPrimitive>& layer) {
    // In reverse, so that the next frame's first primitive takes this one's first: a frame like
    // the last finds each string's storage the right size.
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
        // A spare primitive holds no picture: the renderer keeps a texture while the game does.
        it->picture.reset();
        spare.push_back(std::move(*it));
    }
    layer.clear();
}

void AddQuad(std::vector<DrawPrimitive>& layer, glm::vec2 min, glm::vec2 size, glm::vec4 fill,
             glm::vec4 edge, float radius, float border, std::string_view source) {
    if (size.x <= 0.0f || size.y <= 0.0f || fill.a + edge.a <= 0.0f) return;
    DrawPrimitive& quad = Append(layer);
    quad.kind = DrawPrimitive::Kind::Quad;
    quad.min = min;
    quad.size = size;
    quad.color = fill;
    quad.edge = edge;
    quad.radius = radius;
    quad.border = border;
    quad.source = source;
}

void AddText(std::vector<DrawPrimitive>& layer, glm::vec2 min, glm::vec2 size,
             std::string_view text, float fontPixels, glm::vec4 color, DrawTextAlign align,
             std::string_view source) {
    if (text.empty() || color.a <= 0.0f) return;
    DrawPrimitive& line = Append(layer);
    line.kind = DrawPrimitive::Kind::Text;
    line.min = min;
    line.size = size;
    line.color = color;
    line.text = text;
    line.fontPixels = fontPixels;
    line.align = align;
    line.source = source;
}

void AddPicture(DrawList& frame, std::vector<DrawPrimitive>& layer, glm::vec2 min, glm::vec2 size,
                std::shared_ptr<const RenderTexture> picture, glm::vec4 tint,
                std::string_view source) {
    if (!picture || size.x <= 0.0f || size.y <= 0.0f || tint.a <= 0.0f) return;
    if (std::find(frame.renderTextures.begin(), frame.renderTextures.end(), picture) ==
        frame.renderTextures.end()) {
        frame.renderTextures.push_back(picture);
    }
    DrawPrimitive& shown = Append(layer);
    shown.kind = DrawPrimitive::Kind::Picture;
    shown.min = min;
    shown.size = size;
    shown.color = tint;
    shown.picture = std::move(picture);
    shown.source = source;
}

namespace {

DrawTextAlign AlignOf(TextAlign alignment) {
    switch (alignment) {
        case TextAlign::Left:
            return DrawTextAlign::Left;
        case TextAlign::Right:
            return DrawTextAlign::Right;
        case TextAlign::Centre:
            break;
    }
    return DrawTextAlign::Centre;
}

void CollectUi(World& world, DrawList& out) {
    const glm::vec2 screenSize(out.screen);
    for (const UiDrawItem& item : UiSystem::Of(world).DrawList()) {
        std::vector<DrawPrimitive>& layer = item.behindScene ? out.behind : out.front;
        const std::string& source = item.object->Name();
        const glm::vec2 min = item.rect.min;
        const glm::vec2 size = item.rect.size;
        if (const Image* image = item.image) {
            glm::vec2 shown = size;
            shown.x *= image->ShownFill();
            if (const Sprite* sprite = image->sprite) {
                const glm::vec4 fill = sprite->color * image->color;
                const glm::vec4 edge{glm::vec3(sprite->accent), sprite->accent.a * image->color.a};
                const float shortSide = std::min(size.x, size.y);
                const bool round = sprite->shape == SpriteShape::Round;
                const float radius =
                    round ? shortSide * 0.5f : std::min(shortSide * 0.22f, 18.0f * item.scale);
                const float border = edge.a > 0.0f ? std::max(1.5f, 2.5f * item.scale) : 0.0f;
                // A soft shadow under raised controls.
                if (!round && fill.a > 0.5f) {
                    AddQuad(layer, min + glm::vec2(0.0f, -3.0f * item.scale), shown,
                            {0, 0, 0, 0.35f * fill.a}, {}, radius, 0.0f, source);
                }
                AddQuad(layer, min, shown, fill, edge, radius, border, source);
                if (!sprite->glyph.empty()) {
                    AddText(layer, min, size, sprite->glyph,
                            std::min(size.y * 0.5f, size.x * 0.45f), edge, DrawTextAlign::Centre,
                            source);
                }
            } else if (layer.empty() && item.behindScene && image->color.a >= 0.999f &&
                       min.x <= 0.0f && min.y <= 0.0f && min.x + shown.x >= screenSize.x &&
                       min.y + shown.y >= screenSize.y) {
                // An opaque backdrop behind everything is the clear colour: one full-screen pass
                // less, which is most of a software renderer's frame.
                out.clearColor = image->color;
            } else {
                AddQuad(layer, min, shown, image->color, glm::vec4(0.0f), 0.0f, 0.0f, source);
            }
        }
        if (const RawImage* raw = item.rawImage) {
            // At the picture's own proportions, as large as the rectangle allows, centred.
            const glm::ivec2 texels = raw->renderTexture->size;
            glm::vec2 shown = size;
            if (raw->preserveAspect && texels.x > 0 && texels.y > 0) {
                const float aspect = static_cast<float>(texels.x) / static_cast<float>(texels.y);
                shown = size.x > size.y * aspect ? glm::vec2(size.y * aspect, size.y)
                                                 : glm::vec2(size.x, size.x / aspect);
            }
            AddPicture(out, layer, min + (size - shown) * 0.5f, shown, raw->renderTexture,
                       raw->color, source);
        }
        if (const Text* text = item.text) {
            AddText(layer, min, size, text->text, static_cast<float>(text->fontSize) * item.scale,
                    text->color, AlignOf(text->alignment), source);
        }
    }
}

void CollectCamera(World& world, DrawList& out) {
    if (Camera* camera = Camera::Main(world)) {
        out.camera.view = camera->ViewMatrix();
        out.camera.projection = camera->ProjectionMatrix();
        out.camera.fromScene = true;
        return;
    }
    // No camera yet (splash, loading): a view from in front of the muzzle.
    const float aspect = out.screen.y > 0
                             ? static_cast<float>(out.screen.x) / static_cast<float>(out.screen.y)
                             : 1.0f;
    out.camera.view =
        glm::lookAt(glm::vec3(0.0f, 0.1f, 1.2f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    out.camera.projection = glm::perspective(glm::radians(60.0f), aspect, 0.05f, 100.0f);
    out.camera.fromScene = false;
}

// A card of the sprite's size (100 pixels to a unit), unlit and see-through, drawn from both
// sides. One per sprite; sprites live for the process, and so do their cards.
std::shared_ptr<const MeshData> CardOf(const Sprite& sprite) {
    static std::unordered_map<const Sprite*, std::shared_ptr<const MeshData>> cards;
    std::shared_ptr<const MeshData>& card = cards[&sprite];
    if (!card) {
        MeshData quad = MakeQuad(
            {static_cast<float>(sprite.width) / 100.0f, static_cast<float>(sprite.height) / 100.0f},
            sprite.color, true);
        // The builder's quad lies in XZ facing +Y; stand it up in XY facing the camera (-Z).
        MeshData standing;
        AppendTransformed(standing, quad,
                          glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0)));
        standing.emissive = true;
        card = std::make_shared<const MeshData>(std::move(standing));
    }
    return card;
}

// The last frame's entries are filled in place (their names' storage kept), and what is left over
// is cut at the end.
void CollectMeshes(World& world, DrawList& out) {
    size_t used = 0;
    auto put = [&](std::shared_ptr<const MeshData> data, const glm::mat4& model, glm::vec4 tint,
                   const std::string& source) {
        DrawMesh& m = used < out.meshes.size() ? out.meshes[used] : out.meshes.emplace_back();
        ++used;
        m.mesh = std::move(data);
        m.model = model;
        m.tint = tint;
        m.source = source;
    };
    world.ForEachObjectOfType<MeshRenderer>([&](MeshRenderer* renderer) {
        if (!renderer->Enabled()) return;
        std::shared_ptr<const MeshData> data = renderer->Resolve();
        if (!data) return;
        put(std::move(data), renderer->GetTransform().LocalToWorld(), renderer->tint,
            renderer->Object().Name());
    });
    world.ForEachObjectOfType<SpriteRenderer>([&](SpriteRenderer* renderer) {
        if (!renderer->Enabled() || renderer->sprite == nullptr) return;
        put(CardOf(*renderer->sprite), renderer->GetTransform().LocalToWorld(), renderer->color,
            renderer->Object().Name());
    });
    out.meshes.erase(out.meshes.begin() + static_cast<std::ptrdiff_t>(used), out.meshes.end());
}

void CollectLabels(World& world, DrawList& out) {
    // Developer read-outs: white with a shadow; their rectangles count from the top left.
    const auto* gui = world.GetSubsystem<ImmediateGui>();
    if (gui == nullptr) return;
    const glm::vec2 screenSize(out.screen);
    for (const GuiLabel& label : gui->Labels()) {
        const glm::vec2 min{label.rect.x, screenSize.y - label.rect.y - label.rect.height};
        const glm::vec2 size{label.rect.width, label.rect.height};
        const float px = std::clamp(label.rect.height * 0.7f, 10.0f, 28.0f);
        AddText(out.overlay, min + glm::vec2(1.5f, -1.5f), size, label.text, px, {0, 0, 0, 0.8f},
                DrawTextAlign::Left);
        AddText(out.overlay, min, size, label.text, px, {1, 1, 1, 1}, DrawTextAlign::Left);
    }
}

}  // namespace

void BuildDrawList(World& world, const std::vector<OverlayPainter>& painters, DrawList& out) {
    out.frame = world.FrameCount();
    Platform& platform = world.GetPlatform();
    out.screen = {platform.ScreenWidth(), platform.ScreenHeight()};
    out.clearColor = DrawList{}.clearColor;
    out.renderTextures.clear();
    // The reverse of the order they are filled in, so that spare primitives come back in it.
    ClearLayer(out.overlay);
    ClearLayer(out.front);
    ClearLayer(out.behind);
    CollectUi(world, out);
    CollectCamera(world, out);
    if (const auto* lighting = world.FindObjectOfType<SceneLighting>();
        lighting != nullptr && lighting->Enabled()) {
        out.lighting = lighting->settings;
    }
    CollectMeshes(world, out);
    for (const OverlayPainter& paint : painters)
        paint(out);
    CollectLabels(world, out);
}

}  // namespace engine
