// Panel lookup and switching on the two canvases.

#include "game/screens/ScreenManager.h"
#include "game/state/GameStatus.h"
#include "tests/startup/GameFixture.h"

namespace gametest {
namespace {

using game::GameStatus;

class PanelTest : public GameFixture {
  protected:
    // Every test starts with Canvas/HudPanel as the one panel showing. Both canvases stay active,
    // because world.Find does not return inactive objects; only the panels under them are switched
    // off.
    PanelTest() {
        engine::SceneObject* back = world.CreateObject("BackCanvas");
        for (const char* name : {"MainMenuPanel", "SettingPanel", "SelectWeaponPanel"}) {
            world.CreateObject(name, back)->SetActive(false);
        }
        engine::SceneObject* front = world.CreateObject("Canvas");
        world.CreateObject("HudPanel", front);
        world.CreateObject("LoadingPanel", front)->SetActive(false);
    }

    // Lists panels by their own switch, BackCanvas first and then Canvas, so results can be
    // compared with a fixed order. Both canvases must be active here, as the result of Find is
    // used unchecked.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const char* canvas : {"BackCanvas", "Canvas"}) {
            for (auto* p : world.Find(canvas)->Children()) {
                if (p->ActiveSelf()) shown.push_back(std::string(canvas) + "/" + p->Name());
            }
        }
        return shown;
    }
};

TEST_F(PanelTest, SwitchingOnBackCanvasHidesTheHudButOnCanvasKeepsTheBack) {
    // HudPanel is showing at this point, so a switch on BackCanvas has to clear the panels of both
    // canvases before it shows its own.
    ASSERT_NE(GameStatus::SetCanvasScreen("BackCanvas", "SettingPanel"), nullptr);
    EXPECT_EQ(Shown(), std::vector<std::string>{"BackCanvas/SettingPanel"});
    EXPECT_EQ(GameStatus::CurrentScreen, "SettingPanel");

    ASSERT_NE(GameStatus::SetCanvasScreen("Canvas", "HudPanel"), nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"BackCanvas/SettingPanel", "Canvas/HudPanel"}));

    // The one-name form shows a panel of "Canvas" alone across both canvases.
    ASSERT_NE(GameStatus::SetCanvasScreen("LoadingPanel"), nullptr);
    // SettingPanel on the other canvas is gone too, unlike after the two-name call for "Canvas"
    // above.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Canvas/LoadingPanel"});
    EXPECT_EQ(GameStatus::CurrentScreen, "LoadingPanel");
    EXPECT_EQ(Errors(), 0);
}

// Panels are looked up as children of their canvas, which reaches inactive ones; a search by name
// through the world would miss them.
TEST_F(PanelTest, HiddenPanelsAreFoundLikeVisibleOnes) {
    EXPECT_NE(GameStatus::GetCanvasPanel("LoadingPanel"), nullptr);
    EXPECT_NE(GameStatus::GetCanvasPanel("BackCanvas", "SettingPanel"), nullptr);
    EXPECT_NE(GameStatus::GetChild("BackCanvas", "MainMenuPanel"), nullptr);
    EXPECT_EQ(GameStatus::GetChildren("BackCanvas").size(), 3u);
    // A missing child is nothing, silently.
    EXPECT_EQ(GameStatus::GetChild("BackCanvas", "Nope"), nullptr);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PanelTest, AnUnknownPanelLeavesEverythingHiddenAndTheScreenAsItWas) {
    GameStatus::CurrentScreen = "MainMenuPanel";
    // Hiding comes before the lookup, so HudPanel is already off when the name turns out to be
    // unknown. CurrentScreen is written only once a panel has been found, so it keeps its old
    // value.
    EXPECT_EQ(GameStatus::SetCanvasScreen("BackCanvas", "NoSuchPanel"), nullptr);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(GameStatus::CurrentScreen, "MainMenuPanel");
    EXPECT_EQ(Errors(), 1);
}

TEST_F(PanelTest, AMissingCanvasStopsBeforeHidingAnything) {
    world.Find("BackCanvas")->SetActive(false);  // lookups find active objects only
    // HudPanel is on the other canvas, which is still active, but the one-name form clears both
    // canvases and so needs both. It gives up before it has hidden anything.
    EXPECT_EQ(GameStatus::SetCanvasScreen("HudPanel"), nullptr);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(world.Find("Canvas")->FindChild("HudPanel")->ActiveSelf());
    EXPECT_TRUE(GameStatus::GetChildren("BackCanvas").empty());
    // A missing canvas is an error for GetChildren, where a missing child is silent for GetChild.
    EXPECT_EQ(Errors(), 2);
}

TEST_F(PanelTest, StartUpSwitchesRecordInTheInstanceNotTheGame) {
    auto* manager = world.CreateObject("ScreenManager")->AddComponent<game::ScreenManager>();
    // Instance is set as soon as the component is added, with no frame in between. The static
    // SetActive calls below record their screen there.
    ASSERT_EQ(game::ScreenManager::Instance.Get(), manager);
    ASSERT_NE(game::ScreenManager::SetActive("LoadingPanel"), nullptr);
    EXPECT_EQ(manager->CurrentScreen(), "LoadingPanel");
    EXPECT_EQ(GameStatus::CurrentScreen, "SplashPanel");

    EXPECT_EQ(game::ScreenManager::SetActive("Canvas", "Nope"), nullptr);
    EXPECT_EQ(memory->Count("Invalid name for parent or for : Nope."), 1);
    // The failed call leaves the last panel that was really shown on record.
    EXPECT_EQ(manager->CurrentScreen(), "LoadingPanel");
}

TEST_F(PanelTest, GetFindsAComponentOnAnActiveObject) {
    auto* manager = world.CreateObject("Starter")->AddComponent<game::ScreenManager>();
    EXPECT_EQ(GameStatus::Get<game::ScreenManager>("Starter"), manager);
    // HudPanel exists but has no such component, and Nobody does not exist at all; both give null,
    // so a caller cannot tell them apart.
    EXPECT_EQ(GameStatus::Get<game::ScreenManager>("HudPanel"), nullptr);
    EXPECT_EQ(GameStatus::Get<game::ScreenManager>("Nobody"), nullptr);
}

}  // namespace
}  // namespace gametest
