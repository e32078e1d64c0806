// The ad objects in the scenes: the ad manager, the store links and "Google" on the Boot scene,
// surviving later loads; Market and the single-placement script in "AdsDemo".

#include "content/Scenes.h"
#include "game/ads/AdsIntegration.h"
#include "game/ads/Link.h"
#include "game/ads/Market.h"
#include "game/ads/TavroGoogleAdmobScript.h"
#include "tests/ads/AdsFixture.h"

namespace adstest {
namespace {

class AdScenesTest : public AdsFixture {
  protected:
    AdScenesTest() { content::RegisterScenes(world.Scenes()); }
};

TEST_F(AdScenesTest, BootRegistersTheAdManagerAndLinksAndTheyOutliveTheScene) {
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    Frames(1);
    game::AdsIntegration* ads = game::AdsIntegration::Instance.Get();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->Banner_Id.empty());
    EXPECT_FALSE(ads->Interstitial_Id.empty());
    ASSERT_NE(game::Link::Instance.Get(), nullptr);
    EXPECT_EQ(ads->AdCompletedCount(), 1u) << "Google listens to the ad manager";
    ASSERT_NE(world.Find("Google"), nullptr);

    ASSERT_TRUE(world.LoadSceneNow("AdsDemo"));
    Frames(1);
    EXPECT_EQ(game::AdsIntegration::Instance.Get(), ads);
    EXPECT_NE(game::Link::Instance.Get(), nullptr);
    ASSERT_NE(game::Market::instance.Get(), nullptr);
    EXPECT_EQ(game::Market::GetBannerIndex(), 0);
    EXPECT_EQ(world.FindObjectsOfType<game::TavroGoogleAdmobScript>().size(), 1u);

    // Loading Boot again leaves the first instances registered, with no new placements.
    const int created = ads->InterstitialsCreated();
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    Frames(2);
    EXPECT_EQ(game::AdsIntegration::Instance.Get(), ads);
    EXPECT_EQ(ads->InterstitialsCreated(), created);
    EXPECT_EQ(world.FindObjectsOfType<game::AdsIntegration>().size(), 1u);
}

}  // namespace
}  // namespace adstest
