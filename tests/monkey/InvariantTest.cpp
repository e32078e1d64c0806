// The monkey's checks on the real "GamePlay" scene, broken by hand one at a time, and the hook in
// the run loop that turns a broken one into exit code 4.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/RunLoop.h"
#include "app/Monkey.h"
#include "content/Scenes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "game/state/GameStatus.h"
#include "game/weapons/Ammo.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/MinigunBarrel.h"
#include "game/weapons/Player.h"
#include "game/weapons/Variable.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/RunProcess.h"
#include "tests/weapons/WeaponsFixture.h"

namespace {

bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

// The weapons tests' world on the real "GamePlay" scene, with a plainer way into the firing view:
// the invariants must hold whatever state the display was left in.
class SceneInvariants : public weaponstest::WeaponsFixture {
  protected:
    /// Gun `index` in the firing view, full, its icons lit.
    game::Player& Enter(int index) {
        Rack().ShowGun(index);
        game::GameStatus::SetCanvasScreen("HudPanel");
        Frames(1);
        Current().UpdateChamber();
        return Current();
    }
};

TEST_F(SceneInvariants, HoldOnTheSelectionScreenAndInTheFiringView) {
    EXPECT_EQ(app::BrokenInvariant(world), "");
    game::Player& gun = Enter(2);
    EXPECT_EQ(app::BrokenInvariant(world), "");
    gun.DecreaseAmmo();
    EXPECT_EQ(app::BrokenInvariant(world), "") << "a shot takes a round and its icon";
    world.SetTimeScale(0.0);
    EXPECT_EQ(app::BrokenInvariant(world), "") << "an open interstitial stops the game";
}

TEST_F(SceneInvariants, TwoGunsOrNoneActive) {
    Enter(4);
    Rack().guns[7].Get()->SetActive(true);
    EXPECT_EQ(app::BrokenInvariant(world), "2 guns of the rack are active");
    Rack().HideAll();
    EXPECT_EQ(app::BrokenInvariant(world), "0 guns of the rack are active");
}

TEST_F(SceneInvariants, RoundsOutsideTheMagazine) {
    game::Player& gun = Enter(0);  // one round
    gun.DecreaseAmmo();
    gun.DecreaseAmmo();
    EXPECT_EQ(app::BrokenInvariant(world),
              "\"" + Rack().CurrentGun()->Name() + "\" holds -1 rounds, its magazine 1");
}

TEST_F(SceneInvariants, LitIconsThatDoNotMatchTheRounds) {
    game::Player& gun = Enter(1);  // five rounds
    auto* icons = Rack().CurrentGun()->GetComponent<game::Ammo>();
    icons->AmmoList[4].Get()->SetActive(false);
    EXPECT_TRUE(Has(app::BrokenInvariant(world), "holds 5 rounds but 4 round icons are lit"));
    gun.UpdateChamber();
    EXPECT_EQ(app::BrokenInvariant(world), "");
    // A full 30-round magazine lights the fifteen icons there are.
    Enter(2);
    EXPECT_EQ(app::BrokenInvariant(world), "");
    icons = Rack().CurrentGun()->GetComponent<game::Ammo>();
    icons->AmmoList[0].Get()->SetActive(false);
    EXPECT_TRUE(Has(app::BrokenInvariant(world), "holds 30 rounds but 14 round icons are lit"));
}

TEST_F(SceneInvariants, TimeScaleOtherThanZeroOrOneAndTooManyObjects) {
    world.SetTimeScale(0.5);
    EXPECT_EQ(app::BrokenInvariant(world), "time scale is 0.500000");
    world.SetTimeScale(1.0);
    const size_t count = world.ObjectCount();
    EXPECT_EQ(app::BrokenInvariant(world, count + 1), "");
    EXPECT_EQ(app::BrokenInvariant(world, count),
              std::to_string(count) + " scene objects, the bound is " + std::to_string(count));
}

TEST_F(SceneInvariants, OnlyAHiddenControlsLookupIsAPressCutShort) {
    Enter(2);
    engine::SceneObject* fire = world.Find("FireButton");
    ASSERT_NE(fire, nullptr);
    const std::string line = "No active scene object named \"FireButton\"";
    EXPECT_FALSE(app::ControlWentAway(world, line)) << "shown: the lookup would have found it";
    game::GameStatus::SetCanvasScreen("BackCanvas", "SelectWeaponPanel");
    ASSERT_FALSE(fire->ActiveInHierarchy());
    EXPECT_TRUE(app::ControlWentAway(world, line));
    // Not controls, or no such object: a lookup the game got wrong.
    EXPECT_FALSE(app::ControlWentAway(world, "No active scene object named \"GunHolder\""));
    EXPECT_FALSE(app::ControlWentAway(world, "No active scene object named \"Nowhere\""));
    EXPECT_FALSE(app::ControlWentAway(world, "No active MinigunBarrel"));
}

// Found by the monkey: the spin-down after a minigun shot, or the release of its held fire button,
// may come after the player went back and the gun is out of view.
TEST_F(SceneInvariants, AMinigunBarrelOutOfViewStillStops) {
    Enter(game::MINIGUN_INDEX);
    auto* barrel = Rack().CurrentGun()->GetComponentInChildren<game::MinigunBarrel>();
    ASSERT_NE(barrel, nullptr);
    game::SwitchMinigunBarrel(true);
    EXPECT_TRUE(barrel->Enabled());
    world.Find("GunHolder")->SetActive(false);
    memory->Clear();
    game::SwitchMinigunBarrel(false);
    EXPECT_FALSE(barrel->Enabled()) << "it would be spinning when the gun is picked again";
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
    // Starting it out of view is still a failed step.
    game::SwitchMinigunBarrel(true);
    EXPECT_FALSE(barrel->Enabled());
    EXPECT_EQ(memory->Count("No active MinigunBarrel"), 1);
}

// Found by the monkey: a gun switch and a fire press landing in one frame fired a gun that had
// not had its first frame yet, with an error line for its animation player.
TEST_F(SceneInvariants, AGunShownInThisFrameFiresFromItsFirstFrameOn) {
    Enter(1);
    Rack().NextGun();
    game::Player& next = Current();
    next.UpdateChamber();
    memory->Clear();
    next.Fire();
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
    EXPECT_EQ(next.GetAmmo(), next.chamber);
    Frames(1);
    EXPECT_EQ(app::BrokenInvariant(world), "");
    next.Fire();
    EXPECT_EQ(next.GetAmmo(), next.chamber - 1);
    EXPECT_EQ(app::BrokenInvariant(world), "");
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
}

TEST(ErrorWatch, CollectsErrorLinesButTheAllowedOnes) {
    app::ErrorWatch watch;
    watch.Write({3, engine::LogLevel::Info, "HandleAdFailedToLoad event received"});
    watch.Write({4, engine::LogLevel::Error, "Cannot open \"market://details\": no opener"});
    watch.Write({5, engine::LogLevel::Error, "No active MinigunBarrel"});
    const auto lines = watch.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].frame, 5);
    EXPECT_EQ(lines[0].text, "No active MinigunBarrel");
    EXPECT_TRUE(watch.Take().empty());
}

// The hook in the run loop: something breaks the game in the middle of a monkey run.
struct Breakage {
    const char* name;
    void (*breakIt)(engine::World&);
    const char* reported;
};

class RunLoopHook : public ::testing::TestWithParam<Breakage> {};

TEST_P(RunLoopHook, StopsWithExitCodeFourAndTheFirstBrokenInvariant) {
    const std::string dir = testsupport::FreshFolder(std::string("hook-") + GetParam().name);
    ::setenv("GUNSIM_DATA_DIR", dir.c_str(), 1);
    app::Options options;
    options.mode = app::Mode::Headless;
    options.monkey = 1;
    platform::HeadlessPlatform device;
    app::RunBackend backend;
    backend.device = &device;
    backend.record = [&device]() -> const platform::PlatformRecord& { return device.Record(); };
    int frames = 0;
    backend.afterFrame = [&frames] {
        if (++frames == 50) GetParam().breakIt(engine::World::Current());
        return true;
    };
    testing::internal::CaptureStderr();
    const int code = app::RunGame(options, backend);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 4) << err;
    EXPECT_TRUE(Has(err, GetParam().reported)) << err;
    EXPECT_EQ(frames, 50) << "the run ends at the first broken frame";
}

INSTANTIATE_TEST_SUITE_P(
    Breakages, RunLoopHook,
    ::testing::Values(
        Breakage{"timescale", [](engine::World& w) { w.SetTimeScale(0.5); },
                 "monkey: frame 50: time scale is 0.500000"},
        Breakage{"lookup",
                 [](engine::World& w) { w.GetLog().Error("No active scene object named \"X\""); },
                 "monkey: frame 50: error line \"No active scene object named \"X\"\""}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
