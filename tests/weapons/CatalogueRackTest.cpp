// The catalogue, the camera switch by gun, the selection-control test and the gun rack.

#include "game/screens/DynamicButtonClick.h"
#include "tests/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

TEST(SelectionControlTest, OnlyTheSeventeenExactNamesAreSelections) {
    struct Case {
        const char* control;
        bool selected;
    };
    // The numbers run from 1 to 17 and the match is exact: 0 and 18 fall just outside, and a
    // different case, a leading zero, a missing number or a trailing space is refused.
    const Case cases[] = {{"Weapon1", true},   {"Weapon17", true},  {"Weapon9", true},
                          {"Weapon0", false},  {"Weapon18", false}, {"weapon1", false},
                          {"WEAPON5", false},  {"Weapon01", false}, {"Weapon", false},
                          {"Weapon1 ", false}, {"", false},         {"FireButton", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::DynamicButtonClick::IsWeaponSelected(c.control), c.selected) << c.control;
    }
}

class CatalogueTest : public WeaponsFixture {};

TEST_F(CatalogueTest, CurrentGunNameSwitchesToThatGunsCamera) {
    // Looks for the camera among the root objects by name. A camera that is not found counts as
    // inactive, so a missing one fails the check that expects it on.
    auto active = [this](const char* name) {
        engine::SceneObject* cam = nullptr;
        for (engine::SceneObject* root : world.Roots()) {
            if (root->Name() == name) cam = root;
        }
        return cam != nullptr && cam->ActiveSelf();
    };
    struct Case {
        int index;
        const char* name;
        const char* camera;
    };
    // Each case needs a different camera from the one before, so a switch that did nothing would
    // be noticed.
    const Case cases[] = {{16, "Wind Runner M96", "FarCamera"},
                          {7, "500 Magnum", "CloseCamera"},
                          {2, "Suppressed AK 47", "MediumCamera"},
                          {10, "Gatlin Minigun", "FarCamera"}};
    for (const Case& c : cases) {
        game::GunHandler::index = c.index;
        // Asking for the name is also what switches the camera, so this call must come before the
        // cameras are checked.
        EXPECT_EQ(game::Variable::GetCurrentGunName(), c.name);
        // All three are checked each time: the wanted one on and the other two off.
        for (const char* camera : {"CloseCamera", "MediumCamera", "FarCamera"}) {
            EXPECT_EQ(active(camera), std::string(camera) == c.camera) << c.index << " " << camera;
        }
    }
    // Outside the catalogue: no name, no camera change.
    game::GunHandler::index = 17;
    EXPECT_EQ(game::Variable::GetCurrentGunName(), "");
    EXPECT_TRUE(active("FarCamera"));
    EXPECT_FALSE(active("CloseCamera"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CatalogueTest, RackHoldsTheGunsInCatalogueOrderOneShownAndWraps) {
    game::GunHandler& rack = Rack();
    ASSERT_EQ(rack.guns.size(), 17u);
    for (size_t i = 0; i < rack.guns.size(); ++i) {
        engine::SceneObject* gun = rack.guns[i].Get();
        // An assertion that stops the test, because the lines below use the pointer.
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->Name(), game::GunCatalogue()[i].name);
        EXPECT_EQ(gun->Parent()->Name(), "GunHolder");
        EXPECT_NE(gun->GetComponent<game::Player>(), nullptr);
        EXPECT_EQ(gun->ActiveSelf(), i == 0) << i;  // the rack's start shows gun 0
    }
    // True only if the given slot is active and every other slot is not, so two guns shown at once
    // also fail.
    auto onlyShown = [&rack](int slot) {
        for (size_t i = 0; i < rack.guns.size(); ++i) {
            if (rack.guns[i]->ActiveSelf() != (static_cast<int>(i) == slot)) return false;
        }
        return true;
    };
    rack.ShowGun(10);
    EXPECT_EQ(rack.CurrentGun(), rack.guns[10].Get());
    EXPECT_TRUE(onlyShown(10));
    // Slot 16 is the last, so the next gun is 0, and going back from 0 gives 16 again.
    rack.ShowGun(16);
    rack.NextGun();
    EXPECT_EQ(rack.GetCurrentGunIndex(), 0);
    EXPECT_TRUE(onlyShown(0));
    rack.PreviousGun();
    EXPECT_EQ(rack.GetCurrentGunIndex(), 16);
    EXPECT_TRUE(onlyShown(16));
}

TEST_F(CatalogueTest, EveryGunCarriesWhatFiringNeeds) {
    for (int i = 0; i < game::GUN_COUNT; ++i) {
        game::Player& player = Enter(i);
        engine::SceneObject& gun = Gun();
        EXPECT_NE(world.FindWithTag("FiringPosition"), nullptr) << i;
        // Every gun has its own tagged points, so the parent check proves that the lookup found
        // those of the gun just entered and not another's.
        EXPECT_EQ(world.FindWithTag("FiringPosition")->Parent(), &gun) << i;
        EXPECT_EQ(world.FindWithTag("ShellEject")->Parent(), &gun) << i;
        // At most 15 rounds are shown. A chamber of 30 needs exactly 15 entries and lights 15
        // icons; a chamber of 6 needs at least 6 entries and lights 6.
        EXPECT_GE(static_cast<int>(gun.GetComponent<game::Ammo>()->AmmoList.size()),
                  std::min(player.chamber, 15))
            << i;
        EXPECT_LE(gun.GetComponent<game::Ammo>()->AmmoList.size(), 15u);
        EXPECT_EQ(LitIcons(), std::min(player.chamber, 15)) << i;
        EXPECT_LT(player.semiRate, 1.5f) << i;  // tenths of a second, not the slow defaults
        EXPECT_LT(player.burstRate, 1.5f) << i;
        EXPECT_TRUE(player.single || player.semi || player.burst) << i;
        // Each gun fires at the screen: its ray meets the camera tagged "MainCamera".
        game::Variable::Single = false;
        // The fire mode is shared by all guns, so it is set again before each shot.
        game::Variable::Semi = true;
        // The camera's play count keeps growing over the loop, so each gun is measured against the
        // count just before its own shot. One shot must add exactly one sound.
        const int before =
            world.FindWithTag("MainCamera")->GetComponent<engine::AudioSource>()->PlayCount();
        player.Fire();
        EXPECT_EQ(world.FindWithTag("MainCamera")->GetComponent<engine::AudioSource>()->PlayCount(),
                  before + 1)
            << i;
    }
    // Checked once after the loop, so an error logged by any of the guns fails the test.
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace weaponstest
