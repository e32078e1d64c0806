// Cameras (the main one by tag, world-to-screen and back) and the animation player (clips by name,
// replacement, end of a clip, part poses).

#include <glm/geometric.hpp>

#include <functional>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/animation/AnimationPlayer.h"
#include "tests/engine/EngineFixture.h"

namespace physicstest {
namespace {

using enginetest::EngineFixture;

class CameraTest : public EngineFixture {};

TEST_F(CameraTest, MainCameraIsTheActiveTaggedOne) {
    EXPECT_EQ(engine::Camera::Main(world), nullptr);
    engine::SceneObject* a = world.CreateObject("CloseCamera");
    a->SetTag("MainCamera");
    auto* ca = a->AddComponent<engine::Camera>();
    engine::SceneObject* b = world.CreateObject("FarCamera");
    b->SetTag("MainCamera");
    auto* cb = b->AddComponent<engine::Camera>();
    engine::SceneObject* untagged = world.CreateObject("Other");
    untagged->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(world), ca);
    a->SetActive(false);
    EXPECT_EQ(engine::Camera::Main(world), cb);
    cb->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(world), nullptr);
}

TEST_F(CameraTest, WorldToScreenAndScreenToRayAgree) {
    engine::SceneObject* o = world.CreateObject("Camera");
    o->GetTransform().SetPosition({1, 2, -10});
    auto* camera = o->AddComponent<engine::Camera>();
    const glm::vec2 size = camera->ScreenSize();
    ASSERT_GT(size.x, 0.0f);

    // Straight ahead is the screen centre, at its distance.
    const glm::vec3 centre = camera->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(centre.x, size.x * 0.5f, 1e-2f);
    EXPECT_NEAR(centre.y, size.y * 0.5f, 1e-2f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // Up is up on screen; behind the camera reads negative depth.
    EXPECT_GT(camera->WorldToScreenPoint({1, 3, 0}).y, centre.y);
    EXPECT_LT(camera->WorldToScreenPoint({1, 2, -20}).z, 0.0f);

    // Any point's ray passes through it.
    const glm::vec3 target(3.5f, 0.5f, 4.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(target);
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    const glm::vec3 toTarget = glm::normalize(target - ray.origin);
    EXPECT_NEAR(glm::dot(toTarget, ray.direction), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

class AnimationTest : public EngineFixture {
  protected:
    static engine::AnimationPlayer::ClipRef Clip(const char* name, double length,
                                                 bool loop = false) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = name;
        c->length = length;
        c->loop = loop;
        return c;
    }
};

TEST_F(AnimationTest, PlaysByNameReplacesAndEnds) {
    engine::SceneObject* gun = world.CreateObject("Gun");
    engine::SceneObject* slide = world.CreateObject("Slide", gun);
    auto* anim = gun->AddComponent<engine::AnimationPlayer>();
    auto fire = std::make_shared<engine::AnimationClip>();
    fire->name = "Fire";
    fire->length = 0.5;
    fire->tracks.push_back({"Slide", {{0.0f, {0, 0, 0}, {}}, {0.5f, {0, 0, -1}, {}}}});
    anim->AddClip(fire);
    anim->AddClip(Clip("Reload", 1.0));
    anim->AddClip(Clip("Idle", 2.0, true));

    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_FALSE(anim->IsPlaying());
    ASSERT_TRUE(anim->Play("Fire"));
    EXPECT_TRUE(anim->IsPlaying("Fire"));
    Frames(15);  // a quarter second: half way along the track
    EXPECT_NEAR(slide->GetTransform().LocalPosition().z, -0.5f, 0.02f);
    EXPECT_EQ(anim->CurrentClip()->name, "Fire");

    ASSERT_TRUE(anim->Play("Reload"));  // replaces the fire clip
    EXPECT_FALSE(anim->IsPlaying("Fire"));
    EXPECT_TRUE(anim->IsPlaying("Reload"));
    Frames(59);
    EXPECT_TRUE(anim->IsPlaying());
    Frames(2);
    EXPECT_FALSE(anim->IsPlaying());  // a clip that is not looping ends after its length

    anim->SetClip(Clip("Idle", 2.0, true));
    ASSERT_TRUE(anim->Play());
    Frames(300);
    EXPECT_TRUE(anim->IsPlaying("Idle"));  // looping clips go on
    EXPECT_EQ(anim->GetClip("Fire")->length, 0.5);
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

class JoystickTest : public enginetest::EngineFixture {};

TEST_F(JoystickTest, AxesFollowTheHeldJoystickThenTheArrowKeysThenThePlatform) {
    // Under no canvas the pad takes the whole screen: its centre is the screen's.
    engine::SceneObject* pad = world.CreateObject("Joystick");
    pad->AddComponent<engine::Joystick>();
    const glm::vec2 screen(static_cast<float>(device.ScreenWidth()),
                           static_cast<float>(device.ScreenHeight()));
    engine::Input& input = world.GetInput();

    feed = [&](engine::Input& in) {
        in.BeginTouch(3, screen * 0.5f + glm::vec2(screen.x * 0.25f, 0.0f));
    };
    Frames(1);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-3f);
    EXPECT_NEAR(input.GetAxis("Vertical"), 0.0f, 1e-3f);
    feed = [&](engine::Input& in) { in.MoveTouch(3, glm::vec2(screen.x * 0.5f, screen.y * 2.0f)); };
    Frames(1);
    EXPECT_NEAR(input.GetAxis("Vertical"), 1.0f, 1e-3f);  // clamped to the unit circle
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.0f, 1e-3f);
    // The arrow keys count only while no finger holds the pad.
    input.PressKey("Left");
    Frames(1);
    EXPECT_NEAR(input.GetAxis("Vertical"), 1.0f, 1e-3f);
    feed = [](engine::Input& in) { in.EndTouch(3); };
    Frames(1);
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    input.ReleaseKey("Left");
    Frames(1);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);  // back to rest, not stuck at the last value
    // Nobody driving: what the platform sets (a gamepad's stick) stays.
    input.SetAxis("Horizontal", 0.3f);
    Frames(2);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.3f);
}

}  // namespace
}  // namespace physicstest
