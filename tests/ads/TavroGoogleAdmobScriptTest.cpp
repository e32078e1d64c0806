// The single-placement script: its banner shows at once, its interstitial shows itself whenever
// it reports loaded, and it leaves game time alone.

#include "game/ads/TavroGoogleAdmobScript.h"
#include "tests/ads/AdsFixture.h"

namespace adstest {
namespace {

using game::TavroGoogleAdmobScript;

// Logged by the script on each frame that finds no loaded interstitial, so the tests count it to
// measure waiting.
constexpr const char* NOT_READY = "Interstitial is not ready yet.";

class TavroGoogleAdmobScriptTest : public AdsFixture {
  protected:
    // Both ids are set while the object is inactive and activation comes last, so the script
    // cannot start with unset ids. The returned pointer does not own the script.
    TavroGoogleAdmobScript* MakeScript(std::string bannerId, std::string interstitialId) {
        engine::SceneObject* object = world.CreateObject("Ads");
        object->SetActive(false);
        auto* script = object->AddComponent<TavroGoogleAdmobScript>();
        script->Banner_Id = std::move(bannerId);
        script->Interstitial_Id = std::move(interstitialId);
        object->SetActive(true);
        return script;
    }
};

TEST_F(TavroGoogleAdmobScriptTest, ShowsItsBannerAtOnceAndItsInterstitialWhenLoaded) {
    TavroGoogleAdmobScript* script = MakeScript("b", "i");
    // One request for the banner and one for the interstitial, both sent on activation before any
    // frame has run.
    ASSERT_EQ(network->Requests().size(), 2u);
    for (const auto& request : network->Requests()) {
        EXPECT_EQ(request.testDevices, (std::vector<std::string>{"SIMULATOR", ""}));
    }
    EXPECT_TRUE(script->Banner()->IsShown());

    // The cast drops a fraction of a frame. Stopping one frame short keeps the whole run inside
    // the wait, with one message per frame.
    const int latencyFrames = static_cast<int>(network->Settings().latencySeconds / DT);
    Frames(latencyFrames - 1);
    EXPECT_EQ(memory->Count(NOT_READY), latencyFrames - 1);

    // A few frames of slack: the load has to arrive, the script has to show the ad, and the opened
    // notification waits for a later delivery.
    Frames(3);
    EXPECT_EQ(memory->Count("HandleInterstitialLoaded event received."), 1);
    EXPECT_EQ(memory->Count("HandleInterstitialOpened event received"), 1);
    EXPECT_TRUE(script->Interstitial()->IsShowing());
    EXPECT_TRUE(script->Banner()->IsOnScreen());
    const auto display = network->Display();
    ASSERT_EQ(display.banners.size(), 1u);
    EXPECT_EQ(display.banners[0].size, adsdk::AdSize::Banner());
    EXPECT_EQ(world.TimeScale(), 1.0);

    // Shown and used up, it never loads again: every later frame says it is not ready.
    const int before = memory->Count(NOT_READY);
    network->CloseInterstitial();
    Frames(5);
    // The two messages must be neighbours in the log, closing first, with nothing logged between
    // them.
    EXPECT_EQ(IndexOf("HandleInterstitialClosed event received"),
              IndexOf("HandleInterstitialClosing event received") + 1);
    EXPECT_EQ(memory->Count(NOT_READY), before + 5);
    // Still the two requests from activation, so closing the interstitial did not ask for another.
    EXPECT_EQ(network->Requests().size(), 2u);
    EXPECT_EQ(world.TimeScale(), 1.0);
}

TEST_F(TavroGoogleAdmobScriptTest, EmptyIdsStillCreateAndLoadAndTwoCopiesActAlone) {
    TavroGoogleAdmobScript* first = MakeScript("", "");
    TavroGoogleAdmobScript* second = MakeScript("b2", "i2");
    // Each copy sends its own two requests. The first copy was activated first, so request 0
    // carries its empty id.
    ASSERT_EQ(network->Requests().size(), 4u);
    EXPECT_EQ(network->Requests()[0].adUnitId, "");
    UntilLoaded();
    // One failure of each kind, not two: only the first copy has empty ids, and its failures do
    // not stop the second copy's interstitial from showing.
    EXPECT_EQ(memory->Count(std::string("HandleFailedToReceiveAd event received with message: ") +
                            adsdk::INVALID_AD_UNIT_MESSAGE),
              1);
    EXPECT_EQ(
        memory->Count(std::string("HandleInterstitialFailedToLoad event received with message: ") +
                      adsdk::INVALID_AD_UNIT_MESSAGE),
        1);
    EXPECT_FALSE(first->Interstitial()->IsShowing());
    EXPECT_TRUE(second->Interstitial()->IsShowing());
}

}  // namespace
}  // namespace adstest
