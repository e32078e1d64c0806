// How each gun enters the firing view, as the player sees it: a three-quarter view that fills most
// of the screen's width on a desktop and on a phone, its side turned to the viewer, its muzzle
// still towards the viewer so that its shot cracks the screen where the player can see it.

#include "tests/presentation/PresentationFixture.h"

#include "content/GunNames.h"
#include "engine/render/MeshRenderer.h"
#include "game/weapons/Player.h"
#include "game/weapons/Variable.h"

#include <glm/geometric.hpp>

#include <cstdio>
#include <vector>

namespace presentationtest {
namespace {

struct Screen {
    int width, height;
};

class FramingTest : public PresentationFixture, public ::testing::WithParamInterface<Screen> {
  protected:
    static platform::HeadlessConfig Sized() {
        platform::HeadlessConfig config;
        config.screenWidth = GetParam().width;
        config.screenHeight = GetParam().height;
        return config;
    }
    FramingTest() : PresentationFixture(Sized()) {}

    struct OnScreen {
        glm::vec2 min{1e9f}, max{-1e9f};
        float WidthShare(float screenWidth) const { return (max.x - min.x) / screenWidth; }
    };

    /// The rectangle the current gun's meshes cover on screen, from every vertex drawn.
    OnScreen GunRectangle() {
        OnScreen r;
        std::vector<engine::SceneObject*> open{&Gun()};
        while (!open.empty()) {
            engine::SceneObject* object = open.back();
            open.pop_back();
            if (!object->ActiveInHierarchy()) continue;
            for (engine::SceneObject* child : object->Children())
                open.push_back(child);
            auto* renderer = object->GetComponent<engine::MeshRenderer>();
            if (renderer == nullptr || !renderer->Enabled()) continue;
            const auto mesh = renderer->Resolve();
            if (!mesh) continue;
            const glm::mat4 toWorld = object->GetTransform().LocalToWorld();
            for (const engine::Vertex& v : mesh->vertices) {
                const glm::vec3 s =
                    MainCamera().WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(v.position, 1)));
                r.min = glm::min(r.min, glm::vec2(s));
                r.max = glm::max(r.max, glm::vec2(s));
            }
        }
        return r;
    }

    /// Degrees between the gun's line of fire and its line to the viewer's eye: 0 is muzzle-on,
    /// 90 side-on.
    float TurnFromViewer() {
        engine::SceneObject* muzzle = world.FindWithTag("FiringPosition");
        const glm::vec3 toEye = glm::normalize(MainCamera().GetTransform().Position() -
                                               muzzle->GetTransform().Position());
        return glm::degrees(std::acos(glm::dot(toEye, muzzle->GetTransform().Forward())));
    }
};

TEST_P(FramingTest,
       EveryGunEntersInAThreeQuarterViewThatFillsMostOfTheWidthAndTakesItsShotOnScreen) {
    const Screen screen = GetParam();
    const glm::vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
    StartFromBoot();
    ToSelection();
    for (int i = 0; i < game::GUN_COUNT; ++i) {
        const std::string name(content::GUN_NAMES[static_cast<size_t>(i)]);
        Press("Weapon" + std::to_string(i + 1));
        Frames(1);
        ASSERT_TRUE(HudShown()) << name;
        const OnScreen gun = GunRectangle();
        const float share = gun.WidthShare(size.x);
        const float turn = TurnFromViewer();
        std::printf("%-22s %4dx%-4d width %5.1f%%  turned %4.1f deg  x %4.0f-%4.0f y %4.0f-%4.0f\n",
                    name.c_str(), screen.width, screen.height, double(share) * 100.0, double(turn),
                    double(gun.min.x), double(gun.max.x), double(gun.min.y), double(gun.max.y));
        EXPECT_GE(share, 0.45f) << name;
        EXPECT_LE(share, 0.70f) << name;
        // Wholly on screen, and its side turned far enough to tell the gun by it.
        EXPECT_GE(gun.min.x, 0.0f) << name;
        EXPECT_LE(gun.max.x, size.x) << name;
        EXPECT_GE(gun.min.y, 0.0f) << name;
        EXPECT_LE(gun.max.y, size.y) << name;
        EXPECT_GE(turn, 30.0f) << name;
        EXPECT_LE(turn, 70.0f) << name;

        // Its shot meets the screen and leaves its crack where the player sees it.
        game::Variable::SetMode("SINGLE");
        game::Player* player = Gun().GetComponent<game::Player>();
        ASSERT_NE(player, nullptr);
        player->Fire();
        engine::SceneObject* hole = world.Find("BulletHole(Clone)");
        ASSERT_NE(hole, nullptr) << name;
        EXPECT_NE(world.Find("HitEffect(Clone)"), nullptr) << name << ": the ray missed the screen";
        const glm::vec3 mark = MainCamera().WorldToScreenPoint(hole->GetTransform().Position());
        EXPECT_GT(mark.x, size.x * 0.05f) << name;
        EXPECT_LT(mark.x, size.x * 0.95f) << name;
        EXPECT_GT(mark.y, size.y * 0.05f) << name;
        EXPECT_LT(mark.y, size.y * 0.95f) << name;
        EXPECT_GT(mark.z, 0.0f) << name << ": the crack is behind the viewer";

        Press("BackButton");
        Frames(1);
        network->CloseInterstitial();
        Frames(2);
        for (engine::SceneObject* root : world.Roots()) {
            if (root->Name().ends_with("(Clone)")) world.Destroy(root);
        }
        Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FramingTest,
                         ::testing::Values(Screen{1280, 720}, Screen{1560, 720}, Screen{844, 390}),
                         [](const auto& p) {
                             return std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace presentationtest
