// An effect's life: it ages only while it is switched on, fades every mesh below it over its last
// moments, ends its object on the frame its age reaches its life, and one that goes early takes
// nothing of the others with it.

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/weapons/Effects.h"
#include "tests/support/DrivenWorld.h"

namespace weaponstest {
namespace {

class TimedEffectTest : public testsupport::DrivenWorld {
  protected:
    /// An object with a mesh and a child with one, ending after `life` and fading over `fade`.
    game::TimedEffect& Effect(const std::string& name, float life, float fade) {
        engine::SceneObject* root = world.CreateObject(name);
        root->AddComponent<engine::MeshRenderer>();
        world.CreateObject(name + "Child", root)->AddComponent<engine::MeshRenderer>();
        auto* effect = root->AddComponent<game::TimedEffect>();
        effect->lifeTime = life;
        effect->fadeTime = fade;
        return *effect;
    }
    static float Alpha(engine::SceneObject& o) {
        return o.GetComponent<engine::MeshRenderer>()->tint.a;
    }
};

TEST_F(TimedEffectTest, AgesWhileSwitchedOnFadesBelowItAndEndsOnItsFrame) {
    game::TimedEffect& effect = Effect("Fx", 1.0f, 0.5f);
    engine::SceneObject* fx = world.Find("Fx");
    engine::SceneObject* child = world.Find("FxChild");
    // Its age is a sum of the frames' steps, as a per-frame count would make it.
    float expected = 0.0f;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            expected += static_cast<float>(DT);
        }
    };
    frames(20);
    EXPECT_FLOAT_EQ(effect.Age(), expected);
    EXPECT_FLOAT_EQ(Alpha(*fx), 1.0f);

    // Asleep while its object is off or it is disabled, for as long as either lasts.
    fx->SetActive(false);
    Frames(30);
    EXPECT_FLOAT_EQ(effect.Age(), expected);
    fx->SetActive(true);
    frames(10);
    effect.SetEnabled(false);
    Frames(30);
    effect.SetEnabled(true);
    EXPECT_FLOAT_EQ(effect.Age(), expected);

    // Into its fade: both meshes at the share of the fade still to go.
    frames(15);  // 45 frames old: 0.75 s of a 1 s life, half of its 0.5 s fade left
    EXPECT_NEAR(Alpha(*fx), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(Alpha(*child), Alpha(*fx));

    // Ends on the first frame its age reaches its life, not before.
    int more = 0;
    while (expected + static_cast<float>(DT) < 1.0f) {
        frames(1);
        ++more;
    }
    EXPECT_GT(more, 0);
    ASSERT_NE(world.Find("Fx"), nullptr);
    Frames(1);
    EXPECT_EQ(world.Find("Fx"), nullptr);
    EXPECT_EQ(world.Find("FxChild"), nullptr);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TimedEffectTest, OneThatGoesEarlyLeavesTheOthersToTheirOwnLives) {
    Effect("Early", 5.0f, 0.0f);
    game::TimedEffect& later = Effect("Later", 0.5f, 0.0f);
    Frames(2);
    world.Destroy(world.Find("Early"));
    game::TimedEffect& newcomer = Effect("Newcomer", 0.25f, 0.0f);
    Frames(1);
    EXPECT_EQ(world.Find("Early"), nullptr);
    const auto dt = static_cast<float>(DT);
    EXPECT_FLOAT_EQ(later.Age(), dt + dt + dt);
    EXPECT_FLOAT_EQ(newcomer.Age(), dt);
    Seconds(0.3);
    EXPECT_EQ(world.Find("Newcomer"), nullptr);
    ASSERT_NE(world.Find("Later"), nullptr);
    Seconds(0.25);
    EXPECT_EQ(world.Find("Later"), nullptr);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace weaponstest
