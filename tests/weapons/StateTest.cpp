// The weapons' keys of the state dump, read from a live firing view.

#include "app/StateReport.h"
#include "app/WeaponsState.h"
#include "engine/Json.h"
#include "tests/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

class StateTest : public WeaponsFixture {
  protected:
    std::string Dump() {
        app::AddWeaponsStateSection();
        return app::StateJson(world, device.Record());
    }
};

TEST_F(StateTest, DumpShowsGunModeCounterDisplayIconsAndCasings) {
    game::Player& gun = Enter(2, "SEMI", 18);
    gun.Fire();
    gun.Fire();
    Frames(1);
    game::GameStatus::GetCanvasPanel("HudPanel")
        ->FindChild("BulletHolder")
        ->FindChild("Ammo")
        ->GetComponent<engine::Text>()
        ->text = "x 16";
    const std::string json = Dump();
    EXPECT_NE(
        json.find(
            R"("gun":{"index":2,"name":"Suppressed AK 47","ammo":16,"chamber":18,"label":"SINGLE"})"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("mode":{"single":false,"semi":true,"burst":false})"), std::string::npos);
    EXPECT_NE(json.find(R"("camera":"MediumCamera")"), std::string::npos);
    EXPECT_NE(json.find(R"("counter":"x 16")"), std::string::npos);
    EXPECT_NE(
        json.find(
            R"("hud":{"SingleSemiButton":true,"FireButton":true,"BulletHolder":true,"ReloadButton":false})"),
        std::string::npos);
    EXPECT_NE(json.find(R"("icons":15)"), std::string::npos);
    EXPECT_NE(json.find(R"("casings":2)"), std::string::npos);

    while (gun.GetAmmo() > 0)
        gun.Fire();
    Seconds(2.5);
    const std::string empty = Dump();
    EXPECT_NE(
        empty.find(
            R"("hud":{"SingleSemiButton":false,"FireButton":false,"BulletHolder":false,"ReloadButton":true})"),
        std::string::npos)
        << empty;
    EXPECT_NE(empty.find(R"("icons":0)"), std::string::npos);
    EXPECT_NE(empty.find(R"("casings":0)"), std::string::npos);
}

}  // namespace
}  // namespace weaponstest
