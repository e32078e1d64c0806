// The weapons' keys of the state dump, read from a live firing view.

#include "app/StateReport.h"
#include "app/WeaponsState.h"
#include "engine/Json.h"
#include "tests/support/StateDump.h"
#include "tests/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

using testsupport::Json;

class StateTest : public WeaponsFixture {
  protected:
    std::string Dump() {
        // The weapons' keys come from this section, so it is registered before the dump is made.
        // The test dumps twice and so registers it twice.
        app::AddWeaponsStateSection();
        return app::StateJson(world, device.Record());
    }
};

TEST_F(StateTest, DumpShowsGunModeCounterDisplayIconsAndCasings) {
    game::Player& gun = Enter(2, "SEMI", 18);
    gun.Fire();
    gun.Fire();
    Frames(1);
    // Written by hand after the last frame, so "counter" below shows that the dump takes whatever
    // text the widget holds.
    game::GameStatus::GetCanvasPanel("HudPanel")
        ->FindChild("BulletHolder")
        ->FindChild("Ammo")
        ->GetComponent<engine::Text>()
        ->text = "x 16";
    const Json dump = testsupport::ParseState(Dump());
    // 18 rounds less two shots leave 16, while chamber stays at 18. The label reads SINGLE even in
    // semi mode, so it can't stand in for the "mode" key.
    EXPECT_EQ(dump["gun"], Json({{"index", 2},
                                 {"name", "Suppressed AK 47"},
                                 {"ammo", 16},
                                 {"chamber", 18},
                                 {"label", "SINGLE"}}))
        << dump;
    EXPECT_EQ(dump["mode"], Json({{"single", false}, {"semi", true}, {"burst", false}}));
    EXPECT_EQ(dump["camera"], "MediumCamera");
    EXPECT_EQ(dump["counter"], "x 16");
    EXPECT_EQ(dump["hud"], Json({{"SingleSemiButton", true},
                                 {"FireButton", true},
                                 {"BulletHolder", true},
                                 {"ReloadButton", false}}));
    EXPECT_EQ(dump["icons"], 15);
    EXPECT_EQ(dump["casings"], 2);

    // No frame runs between these 16 shots, so the loop ends only because Fire lowers the count
    // within the call.
    while (gun.GetAmmo() > 0)
        gun.Fire();
    // Time for the reload button to replace the other controls and for the casings to go.
    Seconds(2.5);
    const Json empty = testsupport::ParseState(Dump());
    EXPECT_EQ(empty["hud"], Json({{"SingleSemiButton", false},
                                  {"FireButton", false},
                                  {"BulletHolder", false},
                                  {"ReloadButton", true}}))
        << empty;
    EXPECT_EQ(empty["icons"], 0);
    EXPECT_EQ(empty["casings"], 0);
}

}  // namespace
}  // namespace weaponstest
