// Firing: modes, bursts, semi-automatic hold, icons, vibration, the display's reload state, the
// fire button's handlers and the minigun's barrel.

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/ui/Button.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/weapons/ButtonHandler.h"
#include "game/weapons/MinigunBarrel.h"
#include "tests/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

constexpr int AK = 2;       // 30 rounds, every mode
constexpr int SNIPER = 16;  // single shot only
constexpr int MINIGUN = 10;

class FiringTest : public WeaponsFixture {};

TEST_F(FiringTest, BurstStopsAtTheNextMultipleOfFiveRateApart) {
    struct Case {
        int rounds;
        int shots;
        int left;
    };
    for (const Case c : {Case{10, 5, 5}, Case{12, 2, 10}, Case{3, 3, 0}}) {
        game::Player& gun = Enter(AK, "BURST", c.rounds);
        gun.burstRate = 0.1f;
        const int vibrations = Vibrations();
        gun.Burst();
        std::vector<int64_t> shotFrames;
        int last = gun.GetAmmo();
        for (int f = 0; f < 120; ++f) {
            Frames(1);
            if (gun.GetAmmo() != last) {
                shotFrames.push_back(world.FrameCount());
                last = gun.GetAmmo();
                if (f < 100 && !shotFrames.empty() && shotFrames.size() == 1)
                    gun.Burst();  // no effect
            }
        }
        EXPECT_EQ(static_cast<int>(shotFrames.size()), c.shots) << c.rounds;
        EXPECT_EQ(gun.GetAmmo(), c.left) << c.rounds;
        EXPECT_FALSE(gun.IsBurstFiring()) << c.rounds;
        EXPECT_EQ(Vibrations() - vibrations, c.shots);
        // One shot every burstRate: 6 or 7 frames of 1/60 s apart (the timer must pass 0.1).
        for (size_t i = 1; i < shotFrames.size(); ++i) {
            EXPECT_GE(shotFrames[i] - shotFrames[i - 1], 6);
            EXPECT_LE(shotFrames[i] - shotFrames[i - 1], 7);
        }
    }
    // A burst whose count already stands on a multiple of five stops at its first refused shot.
    game::Player& empty = Enter(AK, "BURST", 0);
    empty.burstRate = 0.1f;
    empty.Burst();
    Seconds(0.5);
    EXPECT_FALSE(empty.IsBurstFiring());
}

TEST_F(FiringTest, ThirtyRoundIconsThroughAWholeMagazine) {
    game::Player& gun = Enter(AK, "SEMI");
    EXPECT_EQ(gun.GetAmmo(), 30);
    EXPECT_EQ(LitIcons(), 15);
    auto icon = [this](int k) {
        return Gun().GetComponent<game::Ammo>()->AmmoList[static_cast<size_t>(k)]->ActiveSelf();
    };
    for (int shot = 1; shot <= 30; ++shot) {
        gun.Fire();
        Frames(1);
        const int left = 30 - shot;
        ASSERT_EQ(gun.GetAmmo(), left);
        EXPECT_EQ(LitIcons(), std::min(left, 15)) << shot;
        if (left < 15) {
            EXPECT_FALSE(icon(left)) << shot;  // the highest lit one went out
        }
    }
    EXPECT_FALSE(icon(0));
    // Empty: the frame step shows the reload state and keeps it.
    EXPECT_FALSE(FireShown());
    EXPECT_FALSE(Hud("SingleSemiButton")->ActiveSelf());
    EXPECT_FALSE(Hud("BulletHolder")->ActiveSelf());
    EXPECT_TRUE(Hud("ReloadButton")->ActiveSelf());
    game::ShowFiringState();
    Frames(1);
    EXPECT_TRUE(Hud("ReloadButton")->ActiveSelf());
    const int vibrations = Vibrations();
    gun.Fire();  // empty: nothing at all
    EXPECT_EQ(Vibrations(), vibrations);
    EXPECT_EQ(gun.GetAmmo(), 0);
}

TEST_F(FiringTest, SingleShotWaitsForTheFireClipAndVibratesOnlyWhenItFires) {
    game::Player& gun = Enter(SNIPER);
    const double fireLength = gun.fireAnim->length;
    ASSERT_GT(fireLength, 0.3);
    gun.Fire();
    EXPECT_EQ(memory->Count("Fired"), 1);
    EXPECT_EQ(gun.GetAmmo(), 4);
    EXPECT_EQ(Vibrations(), 1);
    Frames(3);
    gun.Fire();  // the fire clip still plays: refused, round kept, no vibration
    EXPECT_EQ(gun.GetAmmo(), 4);
    EXPECT_EQ(memory->Count("Fired"), 1);
    EXPECT_EQ(Vibrations(), 1);
    Seconds(fireLength);
    gun.Fire();
    EXPECT_EQ(gun.GetAmmo(), 3);
    EXPECT_EQ(Vibrations(), 2);

    game::GameStatus::Vibration = false;
    Seconds(fireLength + 0.1);
    gun.Fire();
    EXPECT_EQ(gun.GetAmmo(), 2);
    EXPECT_EQ(Vibrations(), 2);

    // No mode at all: nothing.
    game::GameStatus::Vibration = true;
    Seconds(fireLength + 0.1);
    game::Variable::Single = game::Variable::Semi = game::Variable::Burst = false;
    gun.Fire();
    EXPECT_EQ(gun.GetAmmo(), 2);
    EXPECT_EQ(Vibrations(), 2);
}

TEST_F(FiringTest, HeldButtonAtSemiRateZeroFiresEveryFrame) {
    game::Player& gun = Enter(AK, "SEMI");
    gun.semiRate = 0.0f;
    gun.OnPointerDown();
    Frames(10);
    EXPECT_EQ(gun.GetAmmo(), 20);
    gun.OnPointerUp();
    Frames(5);
    EXPECT_EQ(gun.GetAmmo(), 20);

    // A gun that does not support semi does not fire while held, even in semi mode.
    game::Player& sniper = Enter(SNIPER, "SEMI");
    sniper.semiRate = 0.0f;
    sniper.OnPointerDown();
    Frames(10);
    EXPECT_EQ(sniper.GetAmmo(), 5);
    EXPECT_FALSE(sniper.IsFiring());
}

TEST_F(FiringTest, FireButtonHandlersHoldSemiFireAndShowTheHeldLook) {
    game::Player& gun = Enter(AK, "SEMI");
    gun.semiRate = 0.1f;
    engine::SceneObject* fire = Hud("FireButton");
    auto* handler = fire->GetComponent<game::ButtonHandler>();
    ASSERT_NE(handler, nullptr);
    auto* button = fire->GetComponent<engine::Button>();
    button->PointerDown();  // as the display's routing does
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(fire->GetComponent<engine::Image>()->sprite,
              engine::Resources::Get().LoadSprite("Texture/FireButtonOn"));
    Seconds(1.0);
    EXPECT_GE(gun.GetAmmo(), 30 - 10);
    EXPECT_LE(gun.GetAmmo(), 30 - 8);
    button->PointerUp();
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(fire->GetComponent<engine::Image>()->sprite,
              engine::Resources::Get().LoadSprite("Texture/FireButtonOff"));
    const int held = gun.GetAmmo();
    Seconds(1.0);
    EXPECT_EQ(gun.GetAmmo(), held);

    // In single mode the handlers change only the look; the shot comes from the routed press.
    game::Variable::SetMode("SINGLE");
    button->PointerDown();
    button->PointerUp();
    Frames(2);
    EXPECT_EQ(gun.GetAmmo(), held);
    auto* dispatcher = world.Find("ButtonHandler")->GetComponent<game::DynamicButtonClick>();
    dispatcher->Fire1();
    EXPECT_EQ(gun.GetAmmo(), held - 1);
}

float BarrelDegrees(const engine::SceneObject& barrel) {
    const glm::quat q = barrel.GetTransform().LocalRotation();
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

TEST_F(FiringTest, FirePressSpinsTheMinigunBarrelForSevenTenths) {
    game::Player& gun = Enter(MINIGUN, "SEMI");
    engine::SceneObject* barrel = Gun().FindDescendant("Barrel");
    ASSERT_NE(barrel, nullptr);
    auto* spin = barrel->GetComponent<game::MinigunBarrel>();
    ASSERT_NE(spin, nullptr);
    EXPECT_FALSE(spin->Enabled());
    auto* dispatcher = world.Find("ButtonHandler")->GetComponent<game::DynamicButtonClick>();
    dispatcher->Fire1();  // semi mode: the press fires nothing but spins the barrel
    EXPECT_TRUE(spin->Enabled());
    EXPECT_EQ(gun.GetAmmo(), 100);
    Seconds(1.5);
    EXPECT_FALSE(spin->Enabled());
    EXPECT_NEAR(BarrelDegrees(*barrel), 70.0f, 2.0f);

    // Held in semi mode it spins until the release.
    const float before = BarrelDegrees(*barrel);
    gun.OnPointerDown();
    EXPECT_TRUE(spin->Enabled());
    Seconds(0.5);
    gun.OnPointerUp();
    EXPECT_FALSE(spin->Enabled());
    EXPECT_NEAR(BarrelDegrees(*barrel) - before, 50.0f, 2.0f);
    EXPECT_LT(gun.GetAmmo(), 100);
}

TEST_F(FiringTest, RotateButtonsAndJoystickTurnTheGunHolder) {
    game::Player& gun = Enter(AK);
    engine::SceneObject* holder = world.Find("GunHolder");
    const glm::quat start = holder->GetTransform().LocalRotation();
    Rack().OnPointerDownRotateRight();
    Seconds(0.5);
    Rack().OnPointerUpRotateRight();
    const float turned =
        glm::degrees(glm::angle(holder->GetTransform().LocalRotation() * glm::inverse(start)));
    EXPECT_NEAR(turned, 50.0f, 2.0f);
    // The arrow keys stand in for the joystick: 50 degrees a second at full deflection.
    const glm::quat before = holder->GetTransform().LocalRotation();
    for (int i = 0; i < 30; ++i) {
        world.GetInput().PressKey("Right");
        Frames(1);
    }
    world.GetInput().ReleaseKey("Right");
    Frames(1);
    const float joy =
        glm::degrees(glm::angle(holder->GetTransform().LocalRotation() * glm::inverse(before)));
    EXPECT_NEAR(joy, 25.0f, 2.0f);
    EXPECT_EQ(world.GetInput().GetAxis("Horizontal"), 0.0f);
    (void)gun;
}

}  // namespace
}  // namespace weaponstest

namespace weaponstest {
namespace {

class SwitchTest : public WeaponsFixture {};

TEST_F(SwitchTest, HandlerSwitchKeepsEachGunsCountAndRotateFlagsFollowTheCurrentGun) {
    game::Player& ak = Enter(AK, "SEMI");
    ak.Fire();
    ak.Fire();
    auto* handler = Hud("FireButton")->GetComponent<game::ButtonHandler>();
    handler->NextGun();
    EXPECT_EQ(Rack().GetCurrentGunIndex(), AK + 1);
    handler->PreviousGun();
    EXPECT_EQ(&Current(), &ak);
    EXPECT_EQ(ak.GetAmmo(), 28);  // no refill on this path

    // The icon row is shared: whichever gun comes into view shows its own count on it.
    game::Player& revolver = Enter(7, "SEMI");
    revolver.Fire();
    revolver.Fire();
    handler->NextGun();
    Frames(1);  // a gun's first frame fills it
    EXPECT_EQ(LitIcons(), std::min(Current().GetAmmo(), 15));
    handler->PreviousGun();
    EXPECT_EQ(LitIcons(), 4);
    Enter(AK, "SEMI");

    // A release after a switch clears the new gun's flag; the old one keeps turning when back.
    engine::SceneObject* holder = world.Find("GunHolder");
    Rack().OnPointerDownRotateLeft();
    handler->NextGun();
    Rack().OnPointerUpRotateLeft();
    Frames(1);
    const glm::quat still = holder->GetTransform().LocalRotation();
    Frames(10);
    EXPECT_EQ(holder->GetTransform().LocalRotation(), still);
    handler->PreviousGun();
    Frames(10);
    EXPECT_NE(holder->GetTransform().LocalRotation(), still);
}

TEST_F(SwitchTest, DispatcherFireShootsTheTaggedGunAndASecondSpinPressEndsWithTheFirst) {
    game::Player& gun = Enter(AK, "SEMI");
    auto* dispatcher = world.Find("ButtonHandler")->GetComponent<game::DynamicButtonClick>();
    dispatcher->Fire();
    EXPECT_EQ(gun.GetAmmo(), 29);

    Enter(MINIGUN, "SEMI");
    auto* spin = Gun().FindDescendant("Barrel")->GetComponent<game::MinigunBarrel>();
    dispatcher->Fire1();
    Seconds(0.4);
    dispatcher->Fire1();  // a second press within 0.7 s
    Seconds(0.35);
    EXPECT_FALSE(spin->Enabled());  // the first routine's end stops the barrel
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SwitchTest, TheShotThatEmptiesTheGunShowsTheReloadStateInTheSameFrame) {
    game::Player& gun = Enter(AK, "SEMI", 1);
    gun.semiRate = 0.0f;
    gun.OnPointerDown();
    Frames(1);
    EXPECT_EQ(gun.GetAmmo(), 0);
    EXPECT_TRUE(Hud("ReloadButton")->ActiveSelf());
    EXPECT_FALSE(FireShown());
}

}  // namespace
}  // namespace weaponstest
