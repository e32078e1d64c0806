// Where a shot's effects show on screen: the flash at the muzzle and sized by the gun, the hit
// where the shot cracked the screen and never over the controls, the crossbow's stuck bolt.

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>
#include <optional>

#include "app/DrawnState.h"
#include "engine/render/Camera.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiSystem.h"
#include "game/weapons/Variable.h"
#include "tests/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

constexpr int AK = 2;  // suppressed
constexpr int KG = 3;  // suppressed
constexpr int REVOLVER = 7;
constexpr int MINIGUN = 10;
constexpr int CROSSBOW = 12;

/// What the camera makes of the meshes under an object: their screen rectangle (pixels, origin
/// bottom left) and the nearest depth in front of the lens.
struct Drawn {
    glm::vec2 low{std::numeric_limits<float>::max()};
    glm::vec2 high{std::numeric_limits<float>::lowest()};
    float nearest = std::numeric_limits<float>::max();
    glm::vec3 worldLow{std::numeric_limits<float>::max()};
    glm::vec3 worldHigh{std::numeric_limits<float>::lowest()};

    glm::vec2 Centre() const { return (low + high) * 0.5f; }
    glm::vec2 Size() const { return high - low; }
    /// The largest extent in the world, metres.
    float WorldSize() const {
        const glm::vec3 e = worldHigh - worldLow;
        return std::max({e.x, e.y, e.z});
    }
    bool Contains(glm::vec2 p, float margin) const {
        return p.x >= low.x - margin && p.x <= high.x + margin && p.y >= low.y - margin &&
               p.y <= high.y + margin;
    }
};

class ShotEffectsTest : public WeaponsFixture {
  protected:
    engine::Camera& Camera() { return *engine::Camera::Main(world); }

    std::optional<Drawn> DrawnOf(const engine::SceneObject& root) {
        Drawn drawn;
        bool any = false;
        std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& o) {
            if (!o.ActiveInHierarchy()) return;
            const auto* renderer = o.GetComponent<engine::MeshRenderer>();
            const auto mesh =
                renderer != nullptr && renderer->Enabled() ? renderer->Resolve() : nullptr;
            if (mesh != nullptr) {
                const glm::mat4 toWorld = o.GetTransform().LocalToWorld();
                for (const engine::Vertex& v : mesh->vertices) {
                    const glm::vec3 w = glm::vec3(toWorld * glm::vec4(v.position, 1.0f));
                    const glm::vec3 s = Camera().WorldToScreenPoint(w);
                    drawn.worldLow = glm::min(drawn.worldLow, w);
                    drawn.worldHigh = glm::max(drawn.worldHigh, w);
                    drawn.low = glm::min(drawn.low, glm::vec2(s));
                    drawn.high = glm::max(drawn.high, glm::vec2(s));
                    drawn.nearest = std::min(drawn.nearest, s.z);
                    any = true;
                }
            }
            for (const engine::SceneObject* child : o.Children())
                walk(*child);
        };
        walk(root);
        if (!any) return std::nullopt;
        return drawn;
    }
    std::vector<engine::SceneObject*> Live(const std::string& name) {
        std::vector<engine::SceneObject*> found;
        for (engine::SceneObject* root : world.Roots()) {
            if (root->Name() == name && !root->IsDestroyPending()) found.push_back(root);
        }
        return found;
    }
    glm::vec2 MuzzleOnScreen() {
        return glm::vec2(Camera().WorldToScreenPoint(
            world.FindWithTag("FiringPosition")->GetTransform().Position()));
    }
    /// The flash of the shot just fired, as drawn; none when the gun shows no flash.
    std::optional<Drawn> Flash() {
        std::optional<Drawn> flash;
        for (engine::SceneObject* clone : Live("MuzzleFlash(Clone)")) {
            if (auto drawn = DrawnOf(*clone)) flash = drawn;
        }
        return flash;
    }
    bool OverAControl(glm::vec2 point) {
        return engine::UiSystem::Of(world).WidgetAt(point) != nullptr;
    }
};

TEST_F(ShotEffectsTest, EveryGunFlashesAtItsMuzzleSmallWhenSuppressedAndTheCrossbowNotAtAll) {
    std::optional<float> plainFlash;
    for (int gun = 0; gun < game::GUN_COUNT; ++gun) {
        game::Player& player = Enter(gun, "SEMI");
        const std::string name = Gun().Name();
        player.Fire();
        const glm::vec2 muzzle = MuzzleOnScreen();
        const std::optional<Drawn> flash = Flash();
        if (gun == CROSSBOW) {
            EXPECT_FALSE(flash.has_value()) << "a bow's release does not flash";
            continue;
        }
        ASSERT_TRUE(flash.has_value()) << name;
        // The flash opens from the muzzle: the muzzle is inside what is drawn, near its middle.
        EXPECT_TRUE(flash->Contains(muzzle, 2.0f)) << name;
        EXPECT_LT(glm::distance(flash->Centre(), muzzle), 0.25f * flash->Size().x + 4.0f) << name;
        EXPECT_FALSE(OverAControl(flash->Centre())) << name;
        // Sizes in the world (what the camera makes of them depends on its distance).
        const float size = flash->WorldSize();
        if (gun == AK || gun == KG) {
            ASSERT_TRUE(plainFlash.has_value());
            EXPECT_LT(size, 0.5f * *plainFlash) << name << " is suppressed";
        } else {
            plainFlash = std::max(plainFlash.value_or(0.0f), size);
        }
        Seconds(0.5);
    }
}

TEST_F(ShotEffectsTest, HeldFireOnTheMinigunPutsEveryHitWhereTheScreenCrackedAndNoneOverControls) {
    game::Player& gun = Enter(MINIGUN, "SEMI");
    gun.OnPointerDown();
    int hitsSeen = 0;
    for (int f = 0; f < 90; ++f) {
        Frames(1);
        // What the frame handed the renderer.
        const app::DrawnFrame drawn = app::ReadDrawn(world);
        auto overAControl = [&drawn](glm::vec2 p) {
            return std::any_of(drawn.controls.begin(), drawn.controls.end(),
                               [p](const app::DrawnControl& c) { return c.rect.Contains(p); });
        };
        for (glm::vec2 hit : drawn.hits) {
            ++hitsSeen;
            float nearestHole = std::numeric_limits<float>::max();
            for (glm::vec2 h : drawn.holes)
                nearestHole = std::min(nearestHole, glm::distance(h, hit));
            ASSERT_LT(nearestHole, 40.0f) << "frame " << f << ": a hit away from every hole";
            ASSERT_FALSE(overAControl(hit)) << "frame " << f;
        }
        for (glm::vec2 flash : drawn.flashes)
            ASSERT_FALSE(overAControl(flash)) << "frame " << f;
        for (engine::SceneObject* hit : Live("HitEffect(Clone)")) {
            if (const std::optional<Drawn> shown = DrawnOf(*hit)) {
                ASSERT_LT(shown->Size().x, 200.0f) << "frame " << f;
            }
        }
    }
    gun.OnPointerUp();
    EXPECT_GT(hitsSeen, 10);
}

TEST_F(ShotEffectsTest, ARevolverShotLeavesNothingBesideTheModeButton) {
    game::Player& gun = Enter(REVOLVER);
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    const glm::vec2 mode = *ui.ControlCentre("SingleSemiButton");
    for (int f = 0; f < 6 * 60; ++f) {
        if (f % 60 == 0) gun.Fire();  // each after the last one's clip
        Frames(1);
        for (const char* effect : {"HitEffect(Clone)", "MuzzleFlash(Clone)"}) {
            for (engine::SceneObject* clone : Live(effect)) {
                if (const auto drawn = DrawnOf(*clone)) {
                    ASSERT_GT(glm::distance(drawn->Centre(), mode), 250.0f) << effect;
                }
            }
        }
    }
}

TEST_F(ShotEffectsTest, TheCrossbowsBoltStuckInTheScreenShowsItsPointNotAGreyDisc) {
    game::Player& bow = Enter(CROSSBOW);
    bow.Fire();
    // The bolt sticks into the pane of the camera and rides on it as its child.
    engine::SceneObject* bolt = nullptr;
    for (int f = 0; f < 120 && bolt == nullptr; ++f) {
        Frames(1);
        for (engine::SceneObject* child : world.FindWithTag("MainCamera")->Children()) {
            if (child->Name() == "Arrow(Clone)") bolt = child;
        }
    }
    ASSERT_NE(bolt, nullptr) << "the bolt never stuck";
    Frames(1);
    const std::optional<Drawn> drawn = DrawnOf(*bolt);
    ASSERT_TRUE(drawn.has_value());
    // Stuck in the glass with its point towards the player, the shaft behind the glass.
    EXPECT_GT(drawn->nearest, 0.25f);
    const app::DrawnFrame frame = app::ReadDrawn(world);
    ASSERT_EQ(frame.bolts.size(), 1u);
    EXPECT_LT(frame.bolts[0].size.x, 120.0f);
    EXPECT_LT(frame.bolts[0].size.y, 120.0f);
}

}  // namespace
}  // namespace weaponstest
