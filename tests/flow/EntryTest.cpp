// A gun pick takes its gun into the firing view; the heads-up display's controls act on it: the
// fire-mode button, the gun switches, the fire and reload presses, "SelectButton".

#include "tests/flow/FlowFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "game/presentation/Rotator.h"
#include "game/weapons/HudPanel.h"
#include "game/weapons/Variable.h"

#include <algorithm>
#include <array>

namespace {

using flowtest::FlowFixture;

std::string ModeOf() {
    if (game::Variable::Single && !game::Variable::Semi && !game::Variable::Burst) return "SINGLE";
    if (!game::Variable::Single && game::Variable::Semi && !game::Variable::Burst) return "SEMI";
    if (!game::Variable::Single && !game::Variable::Semi && game::Variable::Burst) return "BURST";
    return "MIXED";
}

class EntryTest : public FlowFixture {
  protected:
    EntryTest() { ToSelection(); }

    int ActiveGuns() {
        int n = 0;
        for (auto& gun : Rack().guns)
            n += gun.Get()->ActiveSelf();
        return n;
    }
    bool FiringState() {
        return Hud("SingleSemiButton")->ActiveSelf() &&
               Hud("FireButton")->GetComponent<engine::Image>()->Enabled() &&
               Hud("BulletHolder")->ActiveSelf() && !Hud("ReloadButton")->ActiveSelf();
    }
    bool ReloadState() {
        return !Hud("SingleSemiButton")->ActiveSelf() &&
               !Hud("FireButton")->GetComponent<engine::Image>()->Enabled() &&
               !Hud("BulletHolder")->ActiveSelf() && Hud("ReloadButton")->ActiveSelf();
    }
    /// Single shots until the magazine is empty, each after the last one's clip has ended.
    void EmptyTheGun() {
        for (int shot = 0; shot < 200 && Current().GetAmmo() > 0; ++shot) {
            Press("FireButton");
            Seconds(0.7);
        }
        ASSERT_EQ(Current().GetAmmo(), 0);
    }
};

TEST_F(EntryTest, APickShowsItsGunAloneFullUnderTheDisplayAndTheNextFrameSetsCounterAndCamera) {
    engine::SceneObject* holder = GunHolder();
    auto* turntable = holder->GetComponent<game::Rotator>();
    Press("Weapon5");
    // The frame of the action: everything but the display's own frame step.
    EXPECT_EQ(game::GunHandler::index, 4);
    EXPECT_EQ(game::Variable::GunIndex, 4);
    EXPECT_EQ(ActiveGuns(), 1);
    EXPECT_TRUE(Rack().CurrentGun()->ActiveSelf());
    EXPECT_EQ(PanelsShown(),
              (std::vector<std::string>{"Canvas/HudPanel", "BackCanvas/GamePlayPanel"}));
    EXPECT_EQ(game::GameStatus::CurrentScreen, "HudPanel");
    EXPECT_TRUE(holder->ActiveSelf());
    if (turntable != nullptr) {
        EXPECT_FALSE(turntable->Enabled());
    }
    EXPECT_EQ(Current().GetAmmo(), Current().chamber);
    EXPECT_EQ(LitIcons(), std::min(Current().chamber, 15));
    EXPECT_TRUE(FiringState());
    EXPECT_EQ(ModeLabel(), "SINGLE");
    EXPECT_EQ(ModeOf(), "SINGLE");
    EXPECT_EQ(game::GameStatus::GamePlayVisits, 1);
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(
        game::GameStatus::GetCanvasPanel("HudPanel")->GetComponent<game::HudPanel>()->Reloading());

    Frames(1);
    EXPECT_EQ(Counter(), "x " + std::to_string(Current().chamber));
    EXPECT_EQ(CameraOn(), "MediumCamera");
    EXPECT_FALSE(
        game::GameStatus::GetCanvasPanel("HudPanel")->GetComponent<game::HudPanel>()->Reloading());
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(EntryTest, AGunEntersFacingThePlayerHoweverFarTheTurntableTurnedIt) {
    engine::SceneObject* holder = GunHolder();
    auto* turntable = holder->GetComponent<game::Rotator>();
    ASSERT_NE(turntable, nullptr);
    const glm::quat rest = turntable->RestRotation();
    Seconds(2.3);  // about 90 degrees on the turntable: a gun stopped there points past the screen
    ASSERT_LT(std::abs(glm::dot(holder->GetTransform().LocalRotation(), rest)), 0.9f);
    Press("Weapon8");
    EXPECT_GT(std::abs(glm::dot(holder->GetTransform().LocalRotation(), rest)), 0.9999f);
    // And its shot meets the screen, which only a ray that reaches the camera's pane does.
    Frames(1);
    Press("FireButton");
    EXPECT_NE(engine::World::Current().Find("HitEffect(Clone)"), nullptr);
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(EntryTest, EverySelectionControlEntersItsOwnGunWithTheCataloguesStartingMode) {
    // The camera of each catalogue row, by the dispatcher's field names.
    const char* cameraNames[] = {"CloseCamera", "MediumCamera", "FarCamera"};
    for (int i = 0; i < game::GUN_COUNT; ++i) {
        const game::GunEntry& entry = game::GunCatalogue()[static_cast<size_t>(i)];
        const std::string control(entry.control);
        SCOPED_TRACE(control);
        // Every gun comes in with its starting word whatever its support flags say, also after
        // the fire-mode button has moved the last gun on.
        Pick(control);
        EXPECT_EQ(game::GunHandler::index, i);
        EXPECT_EQ(ActiveGuns(), 1);
        const std::string expected =
            (control == "Weapon11" || control == "Weapon12") ? "SEMI" : "SINGLE";
        EXPECT_EQ(ModeLabel(), expected);
        EXPECT_EQ(ModeOf(), expected);
        EXPECT_EQ(game::GameStatus::GamePlayVisits, i + 1);
        EXPECT_EQ(CameraOn(), cameraNames[static_cast<int>(entry.camera)]);
        EXPECT_EQ(Counter(), "x " + std::to_string(Current().chamber));
        // Three presses visit every mode the gun has and no other.
        const game::Player& gun = Current();
        std::vector<std::string> supported;
        if (gun.single) supported.push_back("SINGLE");
        if (gun.semi) supported.push_back("SEMI");
        if (gun.burst) supported.push_back("BURST");
        std::vector<std::string> seen;
        for (int press = 0; press < 3; ++press) {
            Press("SingleSemiButton");
            const std::string label = ModeLabel();
            EXPECT_NE(std::find(supported.begin(), supported.end(), label), supported.end())
                << label;
            if (std::find(seen.begin(), seen.end(), label) == seen.end()) seen.push_back(label);
        }
        std::sort(seen.begin(), seen.end());
        std::sort(supported.begin(), supported.end());
        EXPECT_EQ(seen, supported);
        Press("BackButton");
        ASSERT_EQ(game::GameStatus::CurrentScreen, "SelectWeaponPanel");
    }
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(EntryTest, TheFireModeButtonCyclesOnlyThroughTheModesTheGunSupports) {
    struct Case {
        const char* control;
        // Support flags forced on the gun before the presses; -1 keeps the scene's own.
        int single, semi, burst;
        std::array<const char*, 4> labels;  // after each of four presses
    };
    const Case cases[] = {
        {"Weapon2", -1, -1, -1, {"SINGLE", "SINGLE", "SINGLE", "SINGLE"}},  // single only
        {"Weapon4", -1, -1, -1, {"SEMI", "SINGLE", "SEMI", "SINGLE"}},      // single and semi
        {"Weapon3", -1, -1, -1, {"SEMI", "BURST", "SINGLE", "SEMI"}},       // all three
        {"Weapon11", -1, -1, -1, {"SEMI", "SEMI", "SEMI", "SEMI"}},         // semi only
        {"Weapon3", 0, 1, 1, {"SEMI", "BURST", "SEMI", "BURST"}},           // no single
        {"Weapon3", 0, 0, 1, {"BURST", "BURST", "BURST", "BURST"}},         // burst only
        {"Weapon12", 1, 0, 1, {"BURST", "SINGLE", "BURST", "SINGLE"}},      // from SEMI, no semi
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control + std::string(" ") + std::to_string(c.single) +
                     std::to_string(c.semi) + std::to_string(c.burst));
        Pick(c.control);
        game::Player& gun = Current();
        const bool saved[] = {gun.single, gun.semi, gun.burst};
        if (c.single >= 0) gun.single = c.single == 1;
        if (c.semi >= 0) gun.semi = c.semi == 1;
        if (c.burst >= 0) gun.burst = c.burst == 1;
        for (size_t p = 0; p < c.labels.size(); ++p) {
            Press("SingleSemiButton");
            EXPECT_EQ(ModeLabel(), c.labels[p]) << "press " << p + 1;
            EXPECT_EQ(ModeOf(), c.labels[p]) << "press " << p + 1;
        }
        gun.single = saved[0];
        gun.semi = saved[1];
        gun.burst = saved[2];
        Press("BackButton");
    }
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(EntryTest, ALabelOfNoModeWordIsLeftAsItIs) {
    Pick("Weapon3");
    Hud("SingleSemiButton")->FindChild("Text")->GetComponent<engine::Text>()->text = "AUTO";
    Press("SingleSemiButton");
    EXPECT_EQ(ModeLabel(), "AUTO");
    EXPECT_EQ(ModeOf(), "SINGLE");
}

TEST_F(EntryTest, NextGunOnTheLastGunShowsTheFirstFullAndPreviousGoesRoundTheOtherWay) {
    // The first gun is left part-spent, so that a refill shows.
    Pick("Weapon3");
    ASSERT_EQ(game::GunHandler::index, 2);
    Press("PreviousGunButton");
    ASSERT_EQ(game::GunHandler::index, 1);
    Press("PreviousGunButton");
    ASSERT_EQ(game::GunHandler::index, 0);
    Frames(1);
    ASSERT_GT(Current().chamber, 0);
    Press("FireButton");
    Seconds(0.7);
    ASSERT_EQ(Current().GetAmmo(), Current().chamber - 1);

    Press("PreviousGunButton");
    EXPECT_EQ(game::GunHandler::index, 16);
    EXPECT_EQ(ActiveGuns(), 1);
    EXPECT_EQ(Current().GetAmmo(), Current().chamber);
    // The first gun holds one round, so the display was left in its reload state.
    Press("ReloadButton");
    Seconds(2.0);  // the reload clip holds single shots back
    Press("FireButton");
    Seconds(1.5);
    ASSERT_EQ(Current().GetAmmo(), Current().chamber - 1);

    Press("NextGunButton");
    EXPECT_EQ(game::GunHandler::index, 0);
    EXPECT_EQ(ActiveGuns(), 1);
    EXPECT_TRUE(Rack().CurrentGun()->ActiveSelf());
    EXPECT_EQ(Current().GetAmmo(), Current().chamber);
    EXPECT_EQ(LitIcons(), std::min(Current().chamber, 15));
    Frames(1);
    EXPECT_EQ(Counter(), "x " + std::to_string(Current().chamber));

    Press("PreviousGunButton");
    EXPECT_EQ(game::GunHandler::index, 16);
    EXPECT_EQ(Current().GetAmmo(), Current().chamber);
    // A gun switch counts no visit.
    EXPECT_EQ(game::GameStatus::GamePlayVisits, 1);
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(EntryTest, FireInSingleTakesOneRoundAndOneIconButInSemiThePressItselfFiresNothing) {
    Pick("Weapon5");
    const int full = Current().GetAmmo();
    Press("FireButton");
    Frames(1);
    EXPECT_EQ(memory->Count("Fired"), 1);
    EXPECT_EQ(Current().GetAmmo(), full - 1);
    EXPECT_EQ(LitIcons(), full - 1);
    EXPECT_EQ(Counter(), "x " + std::to_string(full - 1));
    Press("BackButton");

    Pick("Weapon12");
    ASSERT_EQ(ModeLabel(), "SEMI");
    const int semiFull = Current().GetAmmo();
    Press("FireButton");
    Seconds(1.0);
    EXPECT_EQ(Current().GetAmmo(), semiFull);
    EXPECT_EQ(memory->Count("Fired"), 1);
}

TEST_F(EntryTest, TheEmptyMagazineShowsReloadAndTheReloadPressBringsTheFiringStateBack) {
    // Jack Hammer reloads at once; the pump gun plays its stages first.
    Pick("Weapon5");
    EmptyTheGun();
    Frames(1);
    EXPECT_TRUE(ReloadState());
    EXPECT_EQ(Counter(), "x 0");
    Press("ReloadButton");
    EXPECT_TRUE(FiringState());
    EXPECT_EQ(Current().GetAmmo(), Current().chamber);
    Frames(1);
    EXPECT_EQ(Counter(), "x " + std::to_string(Current().chamber));
    Press("BackButton");

    Pick("Weapon6");
    EmptyTheGun();
    Frames(1);
    ASSERT_TRUE(ReloadState());
    Press("ReloadButton");
    // Full at once, but the fire button waits for the staged reload's last stage.
    EXPECT_EQ(Current().GetAmmo(), Current().chamber);
    EXPECT_TRUE(ReloadState());
    Seconds(6.0);
    EXPECT_TRUE(FiringState());
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(EntryTest, SelectButtonShowsTheDisplayForTheGunOnTheTurntableWithoutAVisitOrARefill) {
    // The selection panel of this game has no such control; the dispatcher still knows it.
    engine::SceneObject* panel = game::GameStatus::GetChild("BackCanvas", "SelectWeaponPanel");
    engine::SceneObject* select = world.CreateObject("SelectButton", panel);
    select->AddComponent<engine::RectLayout>(
        engine::UiAnchors::At({0.5f, 0.5f}, {200.0f, 80.0f}, {0.0f, 150.0f}));
    select->AddComponent<engine::Image>()->SetSprite("Texture/SelectButtonOff");
    select->AddComponent<engine::Button>()->Bind(
        engine::ButtonEvent::Press, Dispatcher(),
        [](game::DynamicButtonClick& d) { d.Click("SelectButton"); });
    Pick("Weapon3");
    Press("FireButton");
    Seconds(0.5);
    const int spent = Current().GetAmmo();
    ASSERT_LT(spent, Current().chamber);
    Press("BackButton");
    // Back on the selection the turntable shows the gun last played again.
    ASSERT_TRUE(GunHolder()->ActiveSelf());
    Frames(5);

    Press("SelectButton");
    EXPECT_EQ(game::GameStatus::CurrentScreen, "HudPanel");
    EXPECT_EQ(PanelsShown(),
              (std::vector<std::string>{"Canvas/HudPanel", "BackCanvas/GamePlayPanel"}));
    EXPECT_EQ(game::GameStatus::GamePlayVisits, 1);
    EXPECT_EQ(Current().GetAmmo(), spent);
    EXPECT_TRUE(GunHolder()->ActiveSelf());
    // The fire mode moves on from the word the button showed.
    EXPECT_EQ(ModeLabel(), "SEMI");
    EXPECT_EQ(ModeOf(), "SEMI");
    if (auto* turntable = GunHolder()->GetComponent<game::Rotator>()) {
        EXPECT_FALSE(turntable->Enabled());
    }
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

}  // namespace
