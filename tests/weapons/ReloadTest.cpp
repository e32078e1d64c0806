// Refill and reload: the quick reload, the staged reload with the revolver's cartridges, and a gun
// switched away in the middle of its staged reload.

#include "engine/audio/AudioSource.h"
#include "game/weapons/Reload.h"
#include "tests/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

constexpr int AK = 2;
constexpr int PUMP = 5;    // staged, shell by shell
constexpr int MAGNUM = 7;  // staged, a revolver
constexpr int CROSSBOW = 12;

// The helpers look up the gun and the HUD on each call, so they describe whichever gun is current
// at that moment, not the one a test entered first.
class ReloadTest : public WeaponsFixture {
  protected:
    // Semi mode lets shots follow each other without a frame between them, whereas single mode
    // waits for the fire clip. The loop ends only if shots are accepted, so don't call this while
    // a reload clip plays. It leaves single mode set, and the closing frame lets the display
    // notice the empty gun.
    void Empty(game::Player& gun) {
        game::Variable::SetMode("SEMI");
        while (gun.GetAmmo() > 0)
            gun.Fire();
        game::Variable::SetMode("SINGLE");
        Frames(1);
    }
    int CartridgesShown() {
        int n = 0;
        for (auto& c : Gun().GetComponent<game::Reload>()->bullets) {
            n += c->GetComponent<engine::MeshRenderer>()->Enabled() ? 1 : 0;
        }
        return n;
    }
    // True only when all four parts agree, so a false result means at least one differs, not that
    // the whole reload state is showing.
    bool InFiringState() {
        return FireShown() && Hud("SingleSemiButton")->ActiveSelf() &&
               Hud("BulletHolder")->ActiveSelf() && !Hud("ReloadButton")->ActiveSelf();
    }
};

TEST_F(ReloadTest, QuickReloadRefillsAtOnceAndBlocksShotsWhileItsClipPlays) {
    game::Player& gun = Enter(AK);
    Empty(gun);
    EXPECT_FALSE(InFiringState());
    game::ReloadPress();
    EXPECT_TRUE(InFiringState());
    EXPECT_EQ(gun.GetAmmo(), 30);
    EXPECT_EQ(LitIcons(), 15);
    EXPECT_TRUE(gun.Animation()->IsPlaying(gun.reloadAnim->name));
    game::Variable::SetMode("SEMI");
    gun.Fire();  // the reload clip blocks every mode
    EXPECT_EQ(gun.GetAmmo(), 30);
    Seconds(gun.reloadAnim->length + 0.05);
    gun.Fire();
    EXPECT_EQ(gun.GetAmmo(), 29);
}

TEST_F(ReloadTest, RevolverShowsItsCartridgesOneByOne) {
    game::Player& gun = Enter(MAGNUM);
    auto* reload = Gun().GetComponent<game::Reload>();
    ASSERT_NE(reload, nullptr);
    ASSERT_TRUE(reload->isRevolver);
    ASSERT_EQ(reload->bullets.size(), 6u);
    ASSERT_EQ(gun.chamber, 6);
    Empty(gun);
    auto* cameraSource = world.FindWithTag("MainCamera")->GetComponent<engine::AudioSource>();

    game::ReloadPress();
    // The count is restored by the press itself; the cartridges that follow are only for show.
    EXPECT_EQ(gun.GetAmmo(), 6);  // full at once
    EXPECT_EQ(LitIcons(), 6);
    Frames(1);
    EXPECT_EQ(CartridgesShown(), 0);  // hidden when the reload starts
    EXPECT_FALSE(InFiringState());
    EXPECT_TRUE(reload->Running());

    std::vector<int64_t> appeared;
    int shown = 0;
    bool loopStartedWithFirst = false;
    // The 600 frames, ten seconds at 1/60 s each, keep a reload that never ends from hanging the
    // test.
    for (int f = 0; f < 600 && reload->Enabled(); ++f) {
        Frames(1);
        const int now = CartridgesShown();
        // Only a rise is limited. When the reload ends and all six hide, the difference is 0 - 6,
        // which passes and leaves shown at 6.
        ASSERT_LE(now - shown, 1) << "two cartridges in one frame";
        if (now > shown) {
            appeared.push_back(world.FrameCount());
            if (appeared.size() == 1)
                loopStartedWithFirst = cameraSource->IsPlaying() && cameraSource->Loop();
            shown = now;
        }
        // Asked again because the frame just stepped may have ended the reload and brought the
        // firing controls back.
        if (reload->Enabled()) {
            EXPECT_FALSE(InFiringState());
        }
    }
    ASSERT_EQ(appeared.size(), 6u);
    EXPECT_TRUE(loopStartedWithFirst);
    const double each = reload->reloading->length;
    for (size_t i = 1; i < appeared.size(); ++i) {
        const double gap = static_cast<double>(appeared[i] - appeared[i - 1]) * DT;
        // Appearances are seen only at whole frames, so a gap can differ from the clip length by a
        // fraction of a frame or more.
        EXPECT_NEAR(gap, each, 2.5 * DT);
    }
    // The end: all hidden, firing controls back, the component off, ready for the next press.
    EXPECT_FALSE(reload->Enabled());
    EXPECT_EQ(CartridgesShown(), 0);
    EXPECT_TRUE(InFiringState());
    EXPECT_FALSE(cameraSource->Loop());
    Frames(10);
    gun.Fire();
    EXPECT_EQ(gun.GetAmmo(), 5);
}

TEST_F(ReloadTest, RevolverShowsAllSixCartridgesOneByOneAtAnyFrameRate) {
    game::Player& gun = Enter(MAGNUM);
    auto* reload = Gun().GetComponent<game::Reload>();
    const double each = reload->reloading->length;
    // One reload after the other on the same gun: what one leaves over must not hurry the next.
    for (const int fps : {30, 50, 60, 90, 120, 144, 60}) {
        const double dt = 1.0 / fps;
        Empty(gun);
        game::ReloadPress();
        std::vector<double> appeared;
        int shown = 0;
        // The first step is taken even if the press has not yet enabled the component. The limit
        // is 20 simulated seconds at any rate: 600 steps at 30 fps, 2880 at 144.
        for (int f = 0; f < 20 * fps && (reload->Enabled() || f == 0); ++f) {
            world.Step(dt);
            const int now = CartridgesShown();
            ASSERT_LE(now - shown, 1) << fps << " fps: two cartridges in one frame";
            if (now > shown) appeared.push_back(world.Time());
            shown = std::max(shown, now);
        }
        ASSERT_FALSE(reload->Enabled()) << fps << " fps: the reload never ended";
        ASSERT_EQ(appeared.size(), 6u) << fps << " fps";
        for (size_t i = 1; i < appeared.size(); ++i)
            EXPECT_NEAR(appeared[i] - appeared[i - 1], each, 1.5 * dt) << fps << " fps, " << i;
        EXPECT_EQ(CartridgesShown(), 0) << fps << " fps: all hide at the end";
        EXPECT_TRUE(InFiringState()) << fps << " fps";
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ReloadTest, GunSwitchedAwayMidReloadFinishesItWhenItComesBack) {
    game::Player& gun = Enter(PUMP);
    auto* reload = Gun().GetComponent<game::Reload>();
    ASSERT_NE(reload, nullptr);
    Empty(gun);
    game::ReloadPress();
    Seconds(0.6);  // in the loading stage
    ASSERT_TRUE(reload->Running());
    Rack().NextGun();
    Seconds(1.0);
    Rack().PreviousGun();
    // No frame has run since the switch back, so the firing controls must already be hidden on
    // return.
    EXPECT_FALSE(InFiringState());
    // 3.4 s in all, the same wait as for the whole reload below, so it suffices wherever the
    // interrupted one picks up.
    Seconds(0.4 + 0.35 * 6 + 0.4 + 0.5);
    EXPECT_FALSE(reload->Enabled());
    EXPECT_TRUE(InFiringState());
    // And the next reload press runs a whole staged reload again.
    Empty(gun);
    game::ReloadPress();
    Frames(2);
    EXPECT_TRUE(reload->Running());
    Seconds(0.4 + 0.35 * 6 + 0.4 + 0.5);
    EXPECT_TRUE(InFiringState());
    EXPECT_EQ(Errors(), 0);
    // The count above says only how many errors there were; this adds the text of the first.
    for (const auto& line : memory->Lines()) {
        if (line.level == engine::LogLevel::Error) {
            ADD_FAILURE() << line.text;
            break;
        }
    }
}

TEST_F(ReloadTest, CrossbowShotHidesTheBoltAndReloadShowsIt) {
    game::Player& bow = Enter(CROSSBOW);
    ASSERT_TRUE(bow.isCrossbow);
    auto* bolt = world.FindWithTag("Stick")->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(bolt->Enabled());
    bow.Fire();
    // The shot hides the bolt within the call, while the display gets two frames to change.
    EXPECT_FALSE(bolt->Enabled());
    EXPECT_EQ(bow.GetAmmo(), 0);
    Frames(2);
    EXPECT_FALSE(InFiringState());
    game::ReloadPress();
    EXPECT_TRUE(bolt->Enabled());
    EXPECT_EQ(bow.GetAmmo(), 1);
}

}  // namespace
}  // namespace weaponstest
