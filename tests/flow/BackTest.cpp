// The way back through the panels, by the back key and by "BackButton", and the advertising that
// leaving the firing view brings: the interstitial on every second visit, the banner every time.

#include "tests/flow/FlowFixture.h"

namespace {

using flowtest::FlowFixture;

bool Shown(engine::World& world, const char* panel) {
    engine::SceneObject* object = world.Find(panel);
    return object != nullptr && object->ActiveInHierarchy();
}

class BackTest : public FlowFixture {
  protected:
    /// Puts the game on `panel` the way the player gets there.
    void GoTo(const std::string& panel) {
        if (panel == "HudPanel") {
            game::GameStatus::SetCanvasScreen("BackCanvas", "SelectWeaponPanel");
            Pick("Weapon3");
        } else if (panel == "GamePlayPanel") {
            game::GameStatus::SetCanvasScreen("BackCanvas", "SelectWeaponPanel");
            Pick("Weapon3");
            game::GameStatus::SetCanvasScreen("BackCanvas", "GamePlayPanel");
        } else {
            game::GameStatus::SetCanvasScreen("BackCanvas", panel);
        }
        ASSERT_EQ(game::GameStatus::CurrentScreen, panel);
        Quiet();
    }
};

struct Row {
    const char* from;
    const char* to;
};
// Every row of the table, in its order.
// The menus that give the turntable a free area show it; the others (drawn under the 3D view)
// hide the guns.
bool TurntableOn(const std::string& panel) {
    return panel == "MainMenuPanel" || panel == "SelectWeaponPanel";
}

constexpr Row ROWS[] = {{"ExitPanel", "MainMenuPanel"},    {"MainMenuPanel", "ExitPanel"},
                        {"SettingPanel", "MainMenuPanel"}, {"SelectWeaponPanel", "MainMenuPanel"},
                        {"HudPanel", "SelectWeaponPanel"}, {"GamePlayPanel", "SelectWeaponPanel"}};

TEST_F(BackTest, TheBackKeyMovesEachRowOneStepWithOneClick) {
    for (const Row& row : ROWS) {
        SCOPED_TRACE(row.from);
        GoTo(row.from);
        const int clicks = Clicks();
        Escape();
        EXPECT_EQ(game::GameStatus::CurrentScreen, row.to);
        EXPECT_TRUE(Shown(world, row.to));
        EXPECT_EQ(PanelsShown(), std::vector<std::string>{std::string("BackCanvas/") + row.to});
        EXPECT_EQ(Clicks() - clicks, 1);
        // One step only: the settings go back to the menu, not on to the exit question.
        Frames(5);
        EXPECT_EQ(game::GameStatus::CurrentScreen, row.to);
        EXPECT_EQ(GunHolder()->ActiveSelf(), TurntableOn(row.to));
    }
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(BackTest, BackButtonMovesTheRowsItIsShownOnWithOnlyItsOwnClick) {
    // The control sits on the settings, the weapon selection and the heads-up display.
    for (const Row& row : ROWS) {
        const std::string from = row.from;
        if (from != "SettingPanel" && from != "SelectWeaponPanel" && from != "HudPanel") continue;
        SCOPED_TRACE(row.from);
        GoTo(row.from);
        const int clicks = Clicks();
        Press("BackButton");
        EXPECT_EQ(game::GameStatus::CurrentScreen, row.to);
        EXPECT_EQ(PanelsShown(), std::vector<std::string>{std::string("BackCanvas/") + row.to});
        EXPECT_EQ(Clicks() - clicks, 1);
        EXPECT_EQ(GunHolder()->ActiveSelf(), TurntableOn(row.to));
    }
    // The two menu rows have no control on screen; asked as the control asks, they stay silent.
    for (const Row& row : {ROWS[0], ROWS[1]}) {
        SCOPED_TRACE(row.from);
        GoTo(row.from);
        const int clicks = Clicks();
        game::GameStatus::GoBackCanvas(true);
        EXPECT_EQ(game::GameStatus::CurrentScreen, row.to);
        Frames(1);
        EXPECT_EQ(Clicks(), clicks);
    }
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(BackTest, TheKeyDoesNothingUntilThePlayerLeavesTheFirstMenuThenWalksMenuAndExit) {
    // The start-up's hand-over shows the menu without making it the panel on show.
    ASSERT_TRUE(Shown(world, "MainMenuPanel"));
    ASSERT_EQ(game::GameStatus::CurrentScreen, "SplashPanel");
    Quiet();
    int clicks = Clicks();
    Escape();
    EXPECT_TRUE(Shown(world, "MainMenuPanel"));
    EXPECT_EQ(Clicks(), clicks);

    Press("SettingButton");
    Quiet();
    clicks = Clicks();
    for (const char* to : {"MainMenuPanel", "ExitPanel", "MainMenuPanel"}) {
        Escape();
        EXPECT_EQ(game::GameStatus::CurrentScreen, to);
        EXPECT_TRUE(Shown(world, to));
        Quiet();
    }
    EXPECT_EQ(Clicks() - clicks, 3);
}

TEST_F(BackTest, PanelsOutsideTheTableIgnoreTheBackKeySilently) {
    for (const char* screen : {"SplashPanel", "LoadingPanel", "PausedPanel"}) {
        SCOPED_TRACE(screen);
        const auto before = PanelsShown();
        game::GameStatus::CurrentScreen = screen;
        Quiet();
        const int clicks = Clicks();
        Escape();
        Frames(2);
        EXPECT_EQ(game::GameStatus::CurrentScreen, screen);
        EXPECT_EQ(PanelsShown(), before);
        EXPECT_EQ(Clicks(), clicks);
    }
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

TEST_F(BackTest, LeavingTheFiringViewShowsTheInterstitialOnlyOnAnEvenVisitAndTheBannerAlways) {
    for (int visits : {1, 2}) {
        SCOPED_TRACE(visits);
        game::GameStatus::SetCanvasScreen("BackCanvas", "SelectWeaponPanel");
        Pick("Weapon" + std::to_string(visits));
        ASSERT_EQ(game::GameStatus::GamePlayVisits, visits);
        Seconds(1.0);  // the interstitial asked for on an even pick has arrived
        ASSERT_TRUE(Ads().IsInterstitialLoaded());
        ASSERT_FALSE(BannerShown());
        Escape();
        EXPECT_EQ(game::GameStatus::CurrentScreen, "SelectWeaponPanel");
        // The turntable is back, with the gun last played.
        EXPECT_TRUE(GunHolder()->ActiveSelf());
        EXPECT_TRUE(BannerShown());
        Frames(1);
        EXPECT_EQ(InterstitialShowing(), visits == 2);
        EXPECT_EQ(world.TimeScale(), visits == 2 ? 0.0 : 1.0);
    }
}

TEST_F(BackTest, WithoutTheGunHolderTheWayBackStopsAfterThePanelWithOneErrorLine) {
    game::GameStatus::SetCanvasScreen("BackCanvas", "SelectWeaponPanel");
    Pick("Weapon2");
    Pick("SingleSemiButton");
    Dispatcher().GunHolder = {};
    Escape();
    EXPECT_EQ(game::GameStatus::CurrentScreen, "SelectWeaponPanel");
    EXPECT_FALSE(BannerShown());  // the steps after the gun holder are not done
    EXPECT_EQ(Errors(), 1) << ErrorLines();
}

// Four gun picks, each followed by the way back (by the key and by the control in turn).
class AdRhythmTest : public FlowFixture {
  protected:
    explicit AdRhythmTest(adsdk::AdNetworkSettings ads = {}) : FlowFixture(std::move(ads)) {}

    struct Visit {
        int created;  // interstitial placements made by the end of the entry
        bool bannerOnEntry;
        bool showing;  // the interstitial on screen after the return
        bool bannerOnReturn;
    };
    std::vector<Visit> FourVisits() {
        std::vector<Visit> visits;
        ToSelection();
        for (int pick = 1; pick <= 4; ++pick) {
            Visit v{};
            Pick("Weapon" + std::to_string(pick + 4));
            Seconds(1.0);
            v.created = Ads().InterstitialsCreated();
            v.bannerOnEntry = BannerShown();
            if (pick % 2 == 1) {
                Escape();
            } else {
                Press("BackButton");
            }
            Frames(1);
            v.showing = InterstitialShowing();
            v.bannerOnReturn = BannerShown();
            if (v.showing) {
                network->CloseInterstitial();
                Frames(2);
            }
            visits.push_back(v);
        }
        return visits;
    }
};

TEST_F(AdRhythmTest, TheSecondAndFourthReturnsShowTheInterstitialAndEveryReturnTheBanner) {
    ASSERT_TRUE(BannerShown());
    const int atStart = Ads().InterstitialsCreated();
    const auto visits = FourVisits();
    ASSERT_EQ(visits.size(), 4u);
    // The one from the start is still loaded at the second pick; the one shown on the second
    // return is used up, so the fourth pick's request makes a new one; the odd picks ask nothing.
    const int created[] = {atStart, atStart, atStart, atStart + 1};
    for (size_t i = 0; i < visits.size(); ++i) {
        SCOPED_TRACE("pick " + std::to_string(i + 1));
        EXPECT_EQ(visits[i].created, created[i]);
        EXPECT_FALSE(visits[i].bannerOnEntry);
        EXPECT_EQ(visits[i].showing, i % 2 == 1);
        EXPECT_TRUE(visits[i].bannerOnReturn);
    }
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

adsdk::AdNetworkSettings NoFill() {
    adsdk::AdNetworkSettings settings;
    settings.fillRate = 0.0;
    return settings;
}

class AdRhythmNoFillTest : public AdRhythmTest {
  protected:
    AdRhythmNoFillTest() : AdRhythmTest(NoFill()) {}
};

TEST_F(AdRhythmNoFillTest, OnlyTheSecondAndFourthEntriesAskForAnInterstitialAndTheirReturnsTryIt) {
    // Nothing ever loads, so every request the display makes is a new placement.
    const int atStart = Ads().InterstitialsCreated();
    const int triedAtStart = memory->Count("Interstitial not shown: no ad is loaded");
    const auto visits = FourVisits();
    const int created[] = {atStart, atStart + 1, atStart + 1, atStart + 2};
    for (size_t i = 0; i < visits.size(); ++i) {
        SCOPED_TRACE("pick " + std::to_string(i + 1));
        EXPECT_EQ(visits[i].created, created[i]);
        EXPECT_FALSE(visits[i].showing);
    }
    EXPECT_EQ(memory->Count("Interstitial not shown: no ad is loaded") - triedAtStart, 2);
}

}  // namespace
