/*
 * Flattens an object's subtree into a list of placed meshes and fits an orthographic camera around
 * them. Vertices are measured twice: first in the object's own frame, to place the camera, then in
 * view space, to size the frustum and the texture. The second measurement needs the view matrix,
 * so the order of these steps is fixed.
 */
#include "engine/render/ObjectPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// The meshes of `object` and its active subtree, placed in the frame of the object the picture
// is of (`place` takes `object`'s frame there).
void Collect(const SceneObject& object, const glm::mat4& place, std::vector<DrawMesh>& out) {
    // The root's own transform and active flag are not consulted; only descendants are filtered
    // and placed, by their local matrices.
    if (const auto* renderer = object.GetComponent<MeshRenderer>();
        renderer != nullptr && renderer->Enabled()) {
        if (std::shared_ptr<const MeshData> mesh = renderer->Resolve())
            out.push_back({std::move(mesh), place, renderer->tint, object.Name()});
    }
    for (const SceneObject* child : object.Children()) {
        if (child->ActiveSelf()) Collect(*child, place * child->GetTransform().LocalMatrix(), out);
    }
}

struct Box {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    // Starts inverted, so min.x stays above max.x until the first point is added.
    bool Empty() const { return min.x > max.x; }
    void Add(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

Box BoundsIn(const std::vector<DrawMesh>& meshes, const glm::mat4& frame) {
    Box box;
    for (const DrawMesh& shown : meshes) {
        const glm::mat4 to = frame * shown.model;
        for (const Vertex& v : shown.mesh->vertices)
            box.Add(glm::vec3(to * glm::vec4(v.position, 1.0f)));
    }
    return box;
}

}  // namespace

std::shared_ptr<const RenderTexture> PictureOf(const SceneObject& object, const PictureView& view) {
    auto picture = std::make_shared<RenderTexture>();
    picture->name = object.Name();
    Collect(object, glm::mat4(1.0f), picture->meshes);
    const Box whole = BoundsIn(picture->meshes, glm::mat4(1.0f));
    // Also reached when meshes were collected but hold no vertices.
    if (whole.Empty()) return nullptr;

    const glm::vec3 centre = (whole.min + whole.max) * 0.5f;
    const float reach = std::max(glm::length(whole.max - whole.min), 0.01f);
    const glm::vec3 from =
        glm::length(view.from) > 0.0f ? glm::normalize(view.from) : glm::vec3(-1.0f, 0.0f, 0.0f);
    glm::vec3 up = view.up;
    if (glm::length(glm::cross(from, up)) < 1e-4f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::mat4 eye = glm::lookAt(centre + from * reach * 2.0f, centre, up);
    // Framed on what the camera sees of the meshes, not on their box in the object's frame.
    const Box seen = BoundsIn(picture->meshes, eye);
    // A flat mesh seen edge-on has zero extent here; the floor keeps the divisions below finite.
    glm::vec2 extent = glm::max(glm::vec2(seen.max - seen.min), glm::vec2(1e-4f));
    const float margin = std::clamp(view.margin, 0.0f, 0.4f);
    // The margin is a share of the final picture: extent 0.9 at margin 0.05 gives a pad of 0.05
    // and a full width of 1.0. The clamp keeps the divisor at 0.2 or more.
    const glm::vec2 pad = extent * margin / (1.0f - 2.0f * margin);
    const glm::vec2 low = glm::vec2(seen.min) - pad;
    const glm::vec2 high = glm::vec2(seen.max) + pad;
    extent = high - low;

    const glm::vec2 most = glm::max(glm::vec2(view.maxTexels), glm::vec2(1.0f));
    // The tighter side decides: 2 x 0.5 units in 384 x 128 texels gives min(192, 256) = 192, so
    // 384 x 96.
    const float texelsPerUnit = std::min(most.x / extent.x, most.y / extent.y);
    picture->size = glm::max(glm::ivec2(glm::round(extent * texelsPerUnit)), glm::ivec2(1));
    // View space looks down -Z: the nearest point has the largest z.
    const float depth = seen.max.z - seen.min.z;
    picture->camera.view = eye;
    // Near and far are distances along -Z, hence the negated z values; the constant slack keeps
    // them apart for a mesh without depth.
    picture->camera.projection =
        glm::ortho(low.x, high.x, low.y, high.y, -seen.max.z - depth * 0.1f - 0.01f,
                   -seen.min.z + depth * 0.1f + 0.01f);
    picture->camera.fromScene = true;
    return picture;
}

}  // namespace engine
