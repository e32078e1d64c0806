// The selection cards each carry a picture of their own gun, taken from the gun's meshes once and
// handed to the renderer in the frame's render-to-texture pass: what the draw list holds.

#include "tests/presentation/PresentationFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <set>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"

namespace presentationtest {
namespace {

using engine::DrawPrimitive;
using engine::RenderTexture;

// True when the `inner` rectangle lies within `outer` on all four edges, shared edges included.
// The test uses it to tie a picture to its card by position, since it looks up only the card's
// plate by source name.
bool Inside(const DrawPrimitive& inner, const DrawPrimitive& outer) {
    // Absorbs float rounding in the layout: an inner edge at 9.995 still counts as inside an outer
    // edge at 10.
    const float slack = 0.01f;
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.min.x + inner.size.x <= outer.min.x + outer.size.x + slack &&
           inner.min.y + inner.size.y <= outer.min.y + outer.size.y + slack;
}

// Collects meshes recursively, skipping inactive children with everything below them. The root's
// own active flag is not consulted, so a gun that is switched off still yields its meshes. A mesh
// used by several parts appears once.
std::set<const engine::MeshData*> MeshesOf(const engine::SceneObject& object) {
    std::set<const engine::MeshData*> meshes;
    if (const auto* renderer = object.GetComponent<engine::MeshRenderer>())
        meshes.insert(renderer->Resolve().get());
    for (const engine::SceneObject* child : object.Children()) {
        if (!child->ActiveSelf()) continue;
        const auto below = MeshesOf(*child);
        meshes.insert(below.begin(), below.end());
    }
    return meshes;
}

class SelectionPictureTest : public PresentationFixture {};

TEST_F(SelectionPictureTest, EachSelectionControlCarriesAPictureOfItsOwnGunTakenOnce) {
    StartFromBoot();
    ToSelection();
    Frames(1);
    const engine::DrawList& frame = world.LastDrawList();
    const std::vector<engine::Ref<engine::SceneObject>>& guns = game::GunHandler::Find()->guns;
    ASSERT_EQ(guns.size(), 17u);
    std::set<const RenderTexture*> pictures;
    for (size_t i = 0; i < guns.size(); ++i) {
        // Cards are numbered from 1: guns[0] belongs to "Weapon1", guns[16] to "Weapon17".
        const std::string card = "Weapon" + std::to_string(i + 1);
        SCOPED_TRACE(card);
        const DrawPrimitive* plate = nullptr;
        for (const DrawPrimitive& p : frame.behind) {
            // If several quads carry the card's name, the last in the list is kept.
            if (p.kind == DrawPrimitive::Kind::Quad && p.source == card) plate = &p;
        }
        ASSERT_NE(plate, nullptr) << "the card is not drawn";
        std::vector<const DrawPrimitive*> onCard;
        for (const DrawPrimitive& p : frame.behind) {
            if (p.kind == DrawPrimitive::Kind::Picture && Inside(p, *plate)) onCard.push_back(&p);
        }
        ASSERT_EQ(onCard.size(), 1u) << "one picture on the card";
        const DrawPrimitive& shown = *onCard[0];
        ASSERT_NE(shown.picture, nullptr);
        const RenderTexture& picture = *shown.picture;
        pictures.insert(&picture);
        EXPECT_NE(
            std::find(frame.renderTextures.begin(), frame.renderTextures.end(), shown.picture),
            frame.renderTextures.end())
            << "a picture outside the render-to-texture pass is never drawn";

        // The gun's own meshes, all of them, and only its.
        std::set<const engine::MeshData*> inPicture;
        for (const engine::DrawMesh& m : picture.meshes)
            inPicture.insert(m.mesh.get());
        // Set equality catches both a missing part and a mesh from another gun, but not a mesh
        // drawn twice.
        EXPECT_EQ(inPicture, MeshesOf(*guns[i].Get()));

        // Above the name, at the texture's proportions, and the whole gun inside the picture's
        // view, filling it but for the margin, the muzzle to the right.
        EXPECT_GT(shown.min.y, plate->min.y + plate->size.y * 0.4f);
        ASSERT_GT(picture.size.x, 0);
        ASSERT_GT(picture.size.y, 0);
        EXPECT_LE(picture.size.x, 448);
        EXPECT_LE(picture.size.y, 128);
        // The tolerance is on the ratio itself: a 448 x 128 texture gives 3.5, so 3.45 to 3.55
        // passes.
        EXPECT_NEAR(shown.size.x / shown.size.y,
                    static_cast<float>(picture.size.x) / static_cast<float>(picture.size.y), 0.05f);
        const glm::mat4 eye = picture.camera.projection * picture.camera.view;
        // Largest distance from the view's centre on each axis, over all vertices; -0.9 and 0.9
        // both count as 0.9.
        glm::vec3 most{0.0f};
        for (const engine::DrawMesh& m : picture.meshes) {
            for (const engine::Vertex& v : m.mesh->vertices) {
                const glm::vec4 clip = eye * m.model * glm::vec4(v.position, 1.0f);
                most = glm::max(most, glm::abs(glm::vec3(clip) / clip.w));
            }
        }
        EXPECT_LE(std::max({most.x, most.y, most.z}), 1.0f) << "part of the gun is cut off";
        // One axis reaching the edge is enough, as a long gun fills the width only: x 0.95 with y
        // 0.4 passes. Depth says nothing about size on the picture, so z is left out.
        EXPECT_GT(std::max(most.x, most.y), 0.85f) << "the gun is lost in its picture";
        const engine::SceneObject* muzzle = guns[i].Get()->FindChild("FiringPosition");
        ASSERT_NE(muzzle, nullptr);
        // No model matrix is applied here, so the muzzle's local position must already be in the
        // space the picture's camera views.
        const glm::vec4 at = eye * glm::vec4(muzzle->GetTransform().LocalPosition(), 1.0f);
        EXPECT_GT(at.x / at.w, 0.0f) << "the muzzle points right";
    }
    EXPECT_EQ(pictures.size(), guns.size()) << "a picture of its own for every card";
    // With every card's picture distinct and found in this list, equal counts mean the pass holds
    // no other texture.
    EXPECT_EQ(frame.renderTextures.size(), guns.size());

    // The same pictures frame after frame and after a visit elsewhere: taken once.
    const std::vector<std::shared_ptr<const RenderTexture>> first = frame.renderTextures;
    // `first` is a copy that shares ownership, so the old textures stay alive and a new one cannot
    // reuse their addresses. The final comparison is therefore of identity, and of order too.
    Press("BackButton");
    EXPECT_TRUE(world.LastDrawList().renderTextures.empty()) << "the main menu shows no card";
    ToSelection();
    Frames(3);
    EXPECT_EQ(world.LastDrawList().renderTextures, first);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace presentationtest
