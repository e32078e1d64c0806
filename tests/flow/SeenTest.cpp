// What the player sees of the firing view after the roads they take through it: the round icons
// drawn beside the counter, the fire mode and the camera after a gun switch.

#include "tests/flow/FlowFixture.h"

#include "app/DrawnState.h"
#include "game/weapons/Variable.h"

#include <algorithm>
#include <sstream>

namespace {

using flowtest::FlowFixture;

class SeenTest : public FlowFixture {
  protected:
    SeenTest() { ToSelection(); }

    /// Round icons in what the last frame handed the renderer.
    int IconsDrawn() { return app::ReadDrawn(world).icons; }

    /// One step of a road: a control pressed ("FireButton" waits for the shot's clip, the reload
    /// for the staged reload), "hold SECONDS" on the fire button, or a gun pick.
    void Step(const std::string& step) {
        if (step.starts_with("hold ")) {
            ASSERT_TRUE(Down("FireButton"));
            Seconds(std::stod(step.substr(5)));
            Up();
            Frames(2);
        } else if (step.starts_with("Weapon")) {
            Pick(step);
        } else {
            Press(step);
            if (step == "FireButton") Seconds(1.3);
            if (step == "ReloadButton") Seconds(4.0);
            if (step == "BackButton") Seconds(0.5);
        }
        Frames(1);  // the display's frame step writes the counter
    }
};

TEST_F(SeenTest, EveryRoadShowsAsManyIconsAsTheCurrentGunHasRoundsUpToFifteen) {
    // Each road starts on the selection panel; the expectation is checked after every step.
    const std::vector<std::vector<std::string>> roads = {
        // A revolver, a switch and a shot on the next gun, then a six-round pump.
        {"Weapon8", "NextGunButton", "FireButton", "BackButton", "Weapon6"},
        // A thirty-round rifle, then the one-round grenade launcher.
        {"Weapon3", "BackButton", "Weapon1"},
        // The minigun emptied down past fifteen, then switches both ways.
        {"Weapon11", "hold 2", "PreviousGunButton", "NextGunButton", "hold 6.5", "BackButton",
         "Weapon9", "FireButton", "FireButton"},
        // A staged reload, then switches away and back.
        {"Weapon6", "FireButton", "FireButton", "FireButton", "FireButton", "FireButton",
         "FireButton", "ReloadButton", "FireButton", "NextGunButton", "PreviousGunButton"},
        // Shots on a nine-round pistol, switches past guns both bigger and smaller.
        {"Weapon14", "FireButton", "FireButton", "NextGunButton", "NextGunButton",
         "PreviousGunButton", "PreviousGunButton", "PreviousGunButton", "BackButton", "Weapon13",
         "FireButton", "ReloadButton"},
    };
    for (const auto& road : roads) {
        std::ostringstream taken;
        for (const std::string& step : road) {
            Step(step);
            taken << step << " / ";
            const int rounds = Current().GetAmmo();
            // Off the firing view no icon is drawn at all.
            const bool firingView = game::GameStatus::CurrentScreen == "HudPanel";
            ASSERT_EQ(IconsDrawn(), firingView ? std::clamp(rounds, 0, 15) : 0)
                << "after " << taken.str() << "the gun holds " << rounds;
            if (Hud("BulletHolder")->ActiveInHierarchy()) {
                EXPECT_EQ(Counter(), "x " + std::to_string(rounds)) << taken.str();
            }
        }
        Press("BackButton");
        Seconds(0.5);
        ASSERT_EQ(game::GameStatus::CurrentScreen, "SelectWeaponPanel");
    }
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(SeenTest, AGunSwitchGivesTheNewGunAModeItHasAndItsOwnCamera) {
    struct Case {
        const char* pick;
        int modePresses;     ///< presses of the fire-mode button before the switch
        const char* change;  ///< "NextGunButton" or "PreviousGunButton"
        int gun;
        const char* mode;
        const char* camera;
    };
    const Case cases[] = {
        // BURST, which the crossbow lacks: its starting mode instead.
        {"Weapon12", 1, "NextGunButton", 12, "SINGLE", "MediumCamera"},
        // BURST onto a gun with single and semi only.
        {"Weapon3", 2, "NextGunButton", 3, "SINGLE", "MediumCamera"},
        // SINGLE onto the minigun, which has semi alone.
        {"Weapon10", 0, "NextGunButton", 10, "SEMI", "FarCamera"},
        // A mode the new gun has stays.
        {"Weapon10", 1, "NextGunButton", 10, "SEMI", "FarCamera"},
        {"Weapon11", 0, "PreviousGunButton", 9, "SEMI", "MediumCamera"},
        // Round the end of the rack, from the far camera to the close one.
        {"Weapon17", 0, "NextGunButton", 0, "SINGLE", "CloseCamera"},
        {"Weapon1", 0, "PreviousGunButton", 16, "SINGLE", "FarCamera"},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.pick) + " then " + c.change;
        Pick(c.pick);
        for (int i = 0; i < c.modePresses; ++i)
            Press("SingleSemiButton");
        Press(c.change);
        Frames(1);
        ASSERT_EQ(game::GunHandler::index, c.gun) << where;
        EXPECT_EQ(ModeLabel(), c.mode) << where;
        const std::string mode = c.mode;
        EXPECT_EQ(game::Variable::Single, mode == "SINGLE") << where;
        EXPECT_EQ(game::Variable::Semi, mode == "SEMI") << where;
        EXPECT_FALSE(game::Variable::Burst) << where;
        EXPECT_EQ(CameraOn(), c.camera) << where;
        Press("BackButton");
        Seconds(0.5);
    }
    // The crossbow switched to from BURST fires on its press, not half a second later.
    Pick("Weapon12");
    Press("SingleSemiButton");
    Press("NextGunButton");
    Press("FireButton");
    EXPECT_EQ(Current().GetAmmo(), 0);
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(SeenTest, EveryGunEntersDrawnWhole_ItsMuzzleOnScreenAndItsFlashThere) {
    for (int index = 0; index < game::GUN_COUNT; ++index) {
        const game::GunEntry& entry = game::GunCatalogue()[static_cast<size_t>(index)];
        Pick(std::string(entry.control));
        Frames(1);
        const app::DrawnFrame entered = app::ReadDrawn(world);
        ASSERT_TRUE(entered.gun.has_value()) << entry.name;
        EXPECT_EQ(entered.gun->name, entry.name);
        const app::ScreenRect& rect = entered.gun->rect;
        EXPECT_GT(rect.size.x, 0.0f) << entry.name;
        EXPECT_GT(rect.size.y, 0.0f) << entry.name;
        ASSERT_TRUE(entered.gun->muzzle.has_value()) << entry.name;
        const glm::vec2 muzzle = *entered.gun->muzzle;
        const app::ScreenRect screen{{0.0f, 0.0f}, entered.screen};
        EXPECT_TRUE(screen.Contains(muzzle)) << entry.name;
        // No control covers the gun's middle.
        for (const app::DrawnControl& control : entered.controls) {
            EXPECT_FALSE(control.rect.Contains(rect.Centre()))
                << entry.name << " under " << control.name;
        }

        // A shot: the flash shows at the muzzle, not over a control.
        if (ModeLabel() == "SINGLE") {
            ASSERT_TRUE(Down("FireButton"));
            Up();
            Frames(2);  // the press runs its action two frames after the lift
            const app::DrawnFrame shot = app::ReadDrawn(world);
            if (entry.name == std::string_view("Crossbow")) {
                EXPECT_TRUE(shot.flashes.empty()) << entry.name;
            } else {
                ASSERT_FALSE(shot.flashes.empty()) << entry.name;
                ASSERT_TRUE(shot.gun && shot.gun->muzzle) << entry.name;
                for (glm::vec2 flash : shot.flashes) {
                    EXPECT_LT(glm::distance(flash, *shot.gun->muzzle), 3.0f) << entry.name;
                    for (const app::DrawnControl& control : shot.controls)
                        EXPECT_FALSE(control.rect.Contains(flash)) << entry.name << control.name;
                }
            }
        }
        Press("BackButton");
        Seconds(0.5);
    }
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

}  // namespace
