// The banner lies over the game: every screen keeps its band free, on every shape of screen the
// game runs on, and a tap on it is the ad's, never the control's or the gun's beneath it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adsdk/AdDisplay.h"
#include "engine/ui/Button.h"
#include "tests/flow/FlowFixture.h"

namespace flowtest {
namespace {

struct Screen {
    const char* shape;
    int width;
    int height;
};

// 16:9 at three sizes (the smallest the game supports among them), 19.5:9 and 4:3.
constexpr Screen SCREENS[] = {
    {"16:9", 1280, 720},    {"16:9", 640, 360},   {"16:9 smallest", 320, 180}, {"16:9", 1920, 1080},
    {"19.5:9", 2340, 1080}, {"19.5:9", 780, 360}, {"4:3", 1024, 768},          {"4:3", 640, 480},
};

class BannerBandTest : public FlowFixture {
  protected:
    void Resize(const Screen& screen) {
        device.Resize(screen.width, screen.height);
        Frames(1);
    }

    /// The banner as it is drawn: pixels, origin bottom left; empty when it is not on screen.
    engine::UiRect BannerOnScreen() {
        for (const adsdk::BannerStrip& strip : network->Display().banners) {
            if (!strip.shown) continue;
            const int w = device.ScreenWidth();
            const int h = device.ScreenHeight();
            const adsdk::ScreenArea a = adsdk::BannerArea(strip.size, strip.position, w, h);
            return {{static_cast<float>(a.x), static_cast<float>(h - a.y - a.height)},
                    {static_cast<float>(a.width), static_cast<float>(a.height)}};
        }
        return {};
    }

    /// Every drawn control (a widget with a button) whose rectangle meets the banner's.
    std::vector<std::string> ControlsUnderBanner() {
        const engine::UiRect banner = BannerOnScreen();
        std::vector<std::string> under;
        if (banner.size.x <= 0.0f) return under;
        for (const engine::UiDrawItem& item : engine::UiSystem::Of(world).DrawList()) {
            const engine::SceneObject* at = item.object;
            bool control = false;
            for (; at != nullptr && !control; at = at->Parent())
                control = at->GetComponent<engine::Button>() != nullptr;
            if (!control) continue;
            const engine::UiRect& r = item.rect;
            const bool meets = r.min.x < banner.Max().x && banner.min.x < r.Max().x &&
                               r.min.y < banner.Max().y && banner.min.y < r.Max().y;
            if (meets) under.push_back(item.object->Name());
        }
        return under;
    }

    void ExpectBandFree(const Screen& screen, const char* panel) {
        EXPECT_GT(BannerOnScreen().size.y, 0.0f)
            << panel << " at " << screen.width << "x" << screen.height << ": no banner drawn";
        const std::vector<std::string> under = ControlsUnderBanner();
        std::string names;
        for (const std::string& n : under)
            names += n + " ";
        EXPECT_TRUE(under.empty()) << panel << " at " << screen.width << "x" << screen.height
                                   << " (" << screen.shape << "): under the banner: " << names;
    }
};

TEST_F(BannerBandTest, NoScreenWithTheBannerUpHasAControlUnderIt) {
    for (const Screen& screen : SCREENS) {
        Resize(screen);
        ExpectBandFree(screen, "MainMenuPanel");
        Press("SettingButton");
        ExpectBandFree(screen, "SettingPanel");
        Press("BackButton");
        Press("ExitButton");
        ExpectBandFree(screen, "ExitPanel");
        Press("NoButton");
        ToSelection();
        ExpectBandFree(screen, "SelectWeaponPanel");
        // Back from a gun: the banner is shown again over the selection.
        Pick("Weapon9");
        Press("BackButton");
        if (InterstitialShowing()) network->CloseInterstitial();
        Frames(2);
        ExpectBandFree(screen, "SelectWeaponPanel after a gun");
        Press("BackButton");
        ASSERT_EQ(game::GameStatus::CurrentScreen, "MainMenuPanel");
    }
}

TEST_F(BannerBandTest, ATapOnTheBannerIsTheAdsAndNothingBeneathIt) {
    for (const Screen& screen : {SCREENS[1], SCREENS[2], SCREENS[6]}) {
        Resize(screen);
        ToSelection();
        const engine::UiRect banner = BannerOnScreen();
        ASSERT_GT(banner.size.y, 0.0f);
        Quiet();
        const int clicks = Clicks();
        // A finger and the mouse, across the strip: at its middle and near both ends.
        for (float along : {0.1f, 0.5f, 0.9f}) {
            const glm::vec2 at = banner.min + banner.size * glm::vec2(along, 0.5f);
            Frame([at](engine::Input& in) { in.BeginTouch(7, at); });
            Frame([](engine::Input& in) { in.EndTouch(7); });
            Frame([at](engine::Input& in) {
                in.SetMousePosition(at);
                in.SetMouseButton(0, true);
            });
            Up();
            Frames(3);
        }
        EXPECT_EQ(game::GameStatus::CurrentScreen, "SelectWeaponPanel")
            << screen.width << "x" << screen.height;
        EXPECT_EQ(Object("HudPanel"), nullptr) << "a tap on the banner picked a gun";
        EXPECT_EQ(Clicks(), clicks) << "a control beneath the banner was pressed";
        Press("BackButton");
    }
    // The first tap opened the ad; the later ones landed on the page it opened.
    EXPECT_EQ(memory->Count("HandleAdOpened event received"), 1);
    EXPECT_EQ(memory->Count("HandleAdLeftApplication event received"), 1);
}

}  // namespace
}  // namespace flowtest
