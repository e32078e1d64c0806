// Gun picks on the real "GamePlay" scene: the touch pick of the selection screen, the click pick of
// any screen, the fly-in, and what a press that belongs to a control leaves alone.

#include "tests/presentation/PresentationFixture.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/presentation/Showcase.h"
#include "game/state/Constant.h"

#include <glm/geometric.hpp>

namespace presentationtest {
namespace {

class PickTest : public PresentationFixture {
  protected:
    void SetUp() override {
        Load();
        ToSelection();
    }
    /// A point of the selection screen over no control and no collider (the sky, top right).
    glm::vec2 Nowhere() const { return {1280.0f * 0.92f, 720.0f * 0.9f}; }
    /// A point of the screen whose ray meets the floor, clear of the controls (wherever the
    /// layout of the screen on show leaves one).
    glm::vec2 OnTheFloor() {
        for (float y = 0.02f; y < 1.0f; y += 0.02f) {
            for (float x = 0.02f; x < 1.0f; x += 0.02f) {
                const glm::vec2 at{1280.0f * x, 720.0f * y};
                if (OverControl(at)) continue;
                const engine::Ray ray = MainCamera().ScreenPointToRay(at);
                engine::RaycastHit hit;
                if (engine::PhysicsWorld::Of(world).Raycast(ray.origin, ray.direction, 100.0f, hit,
                                                            &MainCamera().Object()) &&
                    hit.object->Name() == "Floor") {
                    return at;
                }
            }
        }
        ADD_FAILURE() << "no point of the screen shows the floor clear of the controls";
        return {};
    }
    bool OverControl(glm::vec2 at) { return engine::UiSystem::Of(world).WidgetAt(at) != nullptr; }
};

TEST_F(PickTest, ATapOnAGunOfTheSelectionScreenTakesItIntoTheFiringView) {
    const glm::vec2 at = OnScreen(Gun());
    // The gun shows above the selection controls, well off the screen's centre line.
    ASSERT_FALSE(OverControl(at));
    ASSERT_GT(at.y, 720.0f * 0.55f);
    Frame([at](engine::Input& in) { in.BeginTouch(0, at); });
    EXPECT_EQ(Picked(), &Gun());
    // A tap is also a press of the primary button: the click pick runs as for the mouse.
    EXPECT_NE(MainCamera().Object().Name(), "SelectCamera");
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(game::GameStatus::CurrentScreen, "HudPanel");
    Frame([](engine::Input& in) { in.EndTouch(0); });
    Frames(1);
    EXPECT_EQ(CamerasOn(), 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PickTest, EveryGunOnTheTurntableIsPickedWhereverItHasTurnedTo) {
    game::GunHandler& rack = *game::GunHandler::Find();
    for (int gun = 0; gun < static_cast<int>(rack.guns.size()); ++gun) {
        rack.ShowGun(gun);
        Frames(7 * gun + 1);  // a different turn for each
        Picker().selectedWeapon = nullptr;
        const glm::vec2 at = OnScreen(Gun());
        ASSERT_FALSE(OverControl(at)) << Gun().Name();
        Frame([at, gun](engine::Input& in) { in.BeginTouch(gun, at); });
        EXPECT_EQ(Picked(), &Gun()) << Gun().Name();
        Frame([gun](engine::Input& in) { in.EndTouch(gun); });
        // The tap took it into the firing view; the next gun is picked on the selection screen.
        game::GameStatus::SetCanvasScreen("BackCanvas", "SelectWeaponPanel");
        Frames(1);
    }
}

TEST_F(PickTest, WithTwoFingersOnlyTheFirstCanPick) {
    const glm::vec2 gun = OnScreen(Gun());
    const glm::vec2 away = Nowhere();
    Frame([&](engine::Input& in) {
        in.BeginTouch(0, away);
        in.BeginTouch(1, gun);
    });
    Frames(2);
    EXPECT_EQ(Picked(), nullptr);
    Frame([](engine::Input& in) {
        in.EndTouch(0);
        in.EndTouch(1);
    });
    Frame([&](engine::Input& in) {
        in.BeginTouch(2, OnScreen(Gun()));
        in.BeginTouch(3, away);
    });
    EXPECT_EQ(Picked(), &Gun());
}

TEST_F(PickTest, ASlidingFingerDoesNotPickUntilItRestsThenPicksInEveryFrame) {
    Frame([&](engine::Input& in) { in.BeginTouch(0, Nowhere()); });
    const glm::vec2 gun = OnScreen(Gun());
    Frame([gun](engine::Input& in) { in.MoveTouch(0, gun); });
    EXPECT_EQ(Picked(), nullptr);
    Frames(1);  // held still over the gun now
    EXPECT_EQ(Picked(), &Gun());
    // The resting finger's pick changes no camera and no panel (its touch-down picked nothing).
    EXPECT_EQ(MainCamera().Object().Name(), "SelectCamera");
    EXPECT_FALSE(HudShown());
    EXPECT_EQ(game::GameStatus::CurrentScreen, "SelectWeaponPanel");
    Picker().selectedWeapon = nullptr;
    Frames(1);
    EXPECT_EQ(Picked(), &Gun());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PickTest, APressThatLandsOnAControlNeverPicks) {
    // The menus keep the turning gun clear of their controls; here the camera is moved by hand
    // until the main menu's first row covers the gun.
    game::GameStatus::SetCanvasScreen("BackCanvas", "MainMenuPanel");
    world.FindObjectOfType<game::Showcase>()->SetEnabled(false);
    Frames(1);
    const glm::vec2 control = *engine::UiSystem::Of(world).ControlCentre("WeaponaryButton");
    engine::Transform& eye = MainCamera().GetTransform();
    const glm::vec3 right = glm::normalize(glm::cross(eye.Forward(), eye.Up()));
    for (int step = 0; step < 400; ++step) {
        const glm::vec2 off = control - OnScreen(Gun());
        if (glm::length(off) < 4.0f) break;
        // Standing to the gun's right moves it left on screen, and so on.
        eye.SetPosition(eye.Position() - right * (off.x * 0.001f) - eye.Up() * (off.y * 0.001f));
    }
    const engine::Ray ray = MainCamera().ScreenPointToRay(control);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::PhysicsWorld::Of(world).Raycast(ray.origin, ray.direction, 100.0f, hit));
    ASSERT_EQ(hit.object, &Gun()) << "the control must cover the gun for this test to mean much";

    Frame([control](engine::Input& in) {
        in.SetMousePosition(control);
        in.SetMouseButton(0, true);
    });
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_FALSE(HudShown());
    EXPECT_EQ(MainCamera().Object().Name(), "SelectCamera");
    Frame([](engine::Input& in) { in.SetMouseButton(0, false); });

    // A finger that went down on the control stays the control's while it rests, even once the
    // selection screen is up under it.
    Frame([control](engine::Input& in) { in.BeginTouch(0, control); });
    game::GameStatus::SetCanvasScreen("BackCanvas", "SelectWeaponPanel");
    ASSERT_FALSE(OverControl(control));
    Frames(3);
    EXPECT_EQ(Picked(), nullptr);
    // Lifted and put down again, the same finger picks.
    Frame([](engine::Input& in) { in.EndTouch(0); });
    Frame([&](engine::Input& in) { in.BeginTouch(0, OnScreen(Gun())); });
    EXPECT_EQ(Picked(), &Gun());
}

struct ClickCase {
    const char* screen;
    bool onGun;  ///< else on the floor
};

class ClickPickTest : public PickTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickPickTest, AClickOnAnyColliderSwitchesToTheFiringCameraAndShowsTheDisplay) {
    const ClickCase c = GetParam();
    game::GameStatus::SetCanvasScreen("BackCanvas", c.screen);
    Frames(1);
    const glm::vec2 at = c.onGun ? OnScreen(Gun()) : OnTheFloor();
    ASSERT_FALSE(OverControl(at));
    const std::string expected = c.onGun ? Gun().Name() : "Floor";
    Frame([at](engine::Input& in) {
        in.SetMousePosition(at);
        in.SetMouseButton(0, true);
    });
    ASSERT_NE(Picked(), nullptr);
    EXPECT_EQ(Picked()->Name(), expected);
    EXPECT_TRUE(world.Find("MediumCamera") != nullptr);
    EXPECT_EQ(world.Find("SelectCamera"), nullptr);
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(game::GameStatus::CurrentScreen, "HudPanel");
    // Next frame the display's first step may move to the gun's own distance; either way one
    // viewing camera is on and the selection camera is not.
    Frames(1);
    EXPECT_EQ(CamerasOn(), 1);
    EXPECT_NE(MainCamera().Object().Name(), "SelectCamera");
    EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ClickPickTest,
                         ::testing::Values(ClickCase{"SelectWeaponPanel", true},
                                           ClickCase{"SelectWeaponPanel", false},
                                           ClickCase{"MainMenuPanel", false}),
                         [](const ::testing::TestParamInfo<ClickCase>& param) {
                             return std::string(param.param.screen) +
                                    (param.param.onGun ? "Gun" : "Floor");
                         });

TEST_F(PickTest, AClickThatHitsNothingChangesNothing) {
    Click(Nowhere());
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_FALSE(HudShown());
    EXPECT_EQ(game::GameStatus::CurrentScreen, "SelectWeaponPanel");
    EXPECT_EQ(MainCamera().Object().Name(), "SelectCamera");
}

TEST_F(PickTest, FrameTimeZeroMovesAndTurnsNothingWhilePicksStillHappen) {
    world.SetTimeScale(0.0);
    engine::SceneObject* holder = world.Find("GunHolder");
    engine::SceneObject* floor = world.Find("Floor");
    const glm::vec3 floorAt = floor->GetTransform().Position();

    Frame([&](engine::Input& in) { in.BeginTouch(0, OnScreen(Gun())); });
    EXPECT_EQ(Picked(), &Gun());
    Frame([](engine::Input& in) { in.EndTouch(0); });
    Click(OnTheFloor());
    EXPECT_EQ(Picked(), floor);
    EXPECT_TRUE(HudShown());
    // The pick sets the gun facing the player once; from then on nothing turns it.
    const glm::quat turned = holder->GetTransform().LocalRotation();
    Frames(10);
    EXPECT_EQ(floor->GetTransform().Position(), floorAt);
    EXPECT_EQ(holder->GetTransform().LocalRotation(), turned);

    // Time back on: the floor is a collider like any other, and flies in at once (it is close).
    world.SetTimeScale(1.0);
    Frames(1);
    EXPECT_EQ(floor->GetTransform().Position(), game::Constant::WeaponPlayPosition);
}

TEST_F(PickTest, TheFlyInIsAStraightLineAtTheFlySpeedThatNeverOvershoots) {
    const glm::vec3 target = game::Constant::WeaponPlayPosition;
    const glm::vec3 start = target + glm::vec3(3.0f, 4.0f, 0.0f);  // 5 units away
    engine::SceneObject* first = world.CreateObject("First");
    first->GetTransform().SetPosition(start);
    Picker().selectedWeapon = first->GetRef();
    Frames(1);
    const float step = game::GamePlay::FLY_SPEED * static_cast<float>(DT);
    const glm::vec3 now = first->GetTransform().Position();
    EXPECT_NEAR(glm::distance(now, target), 5.0f - step, 1e-4f);
    EXPECT_NEAR(glm::length(glm::cross(now - target, start - target)), 0.0f, 1e-3f);
    Frames(2);
    EXPECT_EQ(first->GetTransform().Position(), target);

    // A second pick while the first still flies: the first stays where it got to.
    first->GetTransform().SetPosition(start);
    Frames(1);
    const glm::vec3 halfway = first->GetTransform().Position();
    engine::SceneObject* second = world.CreateObject("Second");
    second->GetTransform().SetPosition(start);
    Picker().selectedWeapon = second->GetRef();
    Frames(5);
    EXPECT_EQ(first->GetTransform().Position(), halfway);
    EXPECT_EQ(second->GetTransform().Position(), target);

    // A picked object that is gone is left alone.
    world.Destroy(second);
    Frames(2);
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace presentationtest
