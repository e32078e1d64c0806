#pragma once
// The whole game on a headless device, as a player meets it: the start-up scene with the ad
// manager and the store links, the splash and the loading bar, then the menus of "GamePlay".
// Controls are pressed through the UI routing, the back key through the keyboard, and the test-ad
// network delivers at the start of each frame as the runner wires it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adsdk/AdNetwork.h"
#include "content/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsIntegration.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/state/GameStatus.h"
#include "game/weapons/Ammo.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Player.h"
#include "tests/support/DrivenWorld.h"

namespace flowtest {

inline constexpr double DT = testsupport::FRAME_TIME;

class FlowFixture : public testsupport::DrivenWorld {
  protected:
    explicit FlowFixture(adsdk::AdNetworkSettings ads = {}) : DrivenWorldOn({.seed = 3}) {
        ::setenv("GUNSIM_ANDROID_ID", "9774d56d682e549c", 1);
        network = std::make_shared<adsdk::AdNetwork>(std::move(ads));
        adsdk::AdNetwork::SetDefault(network);
        world.AddFrameStartHook([this] { network->DeliverDue(world.RealTime()); });
        content::RegisterResources();
        content::RegisterScenes(world.Scenes());
        engine::UiSystem::Of(world);
        EXPECT_TRUE(world.LoadSceneNow("Boot"));
        // Splash, loading bar, the hand-over to the menus: well inside a minute of game time.
        for (int i = 0; i < 3600 && !OnMainMenu(); ++i)
            world.Step(DT);
        EXPECT_TRUE(OnMainMenu()) << "the game never reached its main menu";
        Frames(30);  // the banner and the first interstitial arrive
    }
    ~FlowFixture() override { adsdk::AdNetwork::SetDefault(nullptr); }

    bool OnMainMenu() {
        engine::SceneObject* menu = world.Find("MainMenuPanel");
        return world.ActiveSceneName() == "GamePlay" && menu != nullptr;
    }

    /// A finger on the control and off again in the next frame; the press routine starts in the
    /// frame of the lift, so its action runs two frames later. False when it is not on screen.
    bool Tap(const std::string& control) {
        if (!Down(control)) return false;
        Up();
        return true;
    }
    /// A tap and the two frames of its feedback: the action has run when this returns.
    void Press(const std::string& control) {
        ASSERT_TRUE(Tap(control)) << control << " is not on screen";
        Frames(2);
    }
    /// The back key down for one frame.
    void Escape() {
        Frame([](engine::Input& in) { in.PressKey("Escape"); });
        Frame([](engine::Input& in) { in.ReleaseKey("Escape"); });
    }

    /// From the main menu to the weapon selection.
    void ToSelection() {
        Press("WeaponaryButton");
        ASSERT_EQ(game::GameStatus::CurrentScreen, "SelectWeaponPanel");
    }
    /// A gun pick and the display's first frame after it.
    void Pick(const std::string& control) {
        Press(control);
        Frames(1);
    }

    engine::SceneObject* Object(const std::string& name) { return world.Find(name); }
    game::GunHandler& Rack() { return *game::GunHandler::Find(); }
    game::Player& Current() { return *Rack().CurrentGun()->GetComponent<game::Player>(); }
    int LitIcons() { return Rack().CurrentGun()->GetComponent<game::Ammo>()->LitCount(); }
    game::DynamicButtonClick& Dispatcher() {
        return *Object("ButtonHandler")->GetComponent<game::DynamicButtonClick>();
    }
    engine::SceneObject* GunHolder() { return Dispatcher().GunHolder.Get(); }
    engine::SceneObject* Hud(const char* child) {
        return game::GameStatus::GetCanvasPanel("HudPanel")->FindChild(child);
    }
    std::string ModeLabel() {
        return Hud("SingleSemiButton")->FindChild("Text")->GetComponent<engine::Text>()->text;
    }
    std::string Counter() {
        return Hud("BulletHolder")->FindChild("Ammo")->GetComponent<engine::Text>()->text;
    }
    /// Which of the three viewing cameras is on ("" for none).
    std::string CameraOn() {
        game::DynamicButtonClick& d = Dispatcher();
        for (auto* ref : {&d.CloseCamera, &d.MediumCamera, &d.FarCamera}) {
            if (ref->Get() != nullptr && ref->Get()->ActiveSelf()) return ref->Get()->Name();
        }
        return "";
    }
    /// The active direct children of both canvases, as "CANVAS/PANEL".
    std::vector<std::string> PanelsShown() {
        std::vector<std::string> shown;
        for (const char* canvas : {"Canvas", "BackCanvas"}) {
            for (engine::SceneObject* panel : game::GameStatus::GetChildren(canvas)) {
                if (panel->ActiveSelf()) shown.push_back(std::string(canvas) + "/" + panel->Name());
            }
        }
        return shown;
    }
    game::AdsIntegration& Ads() { return *game::AdsIntegration::Instance.Get(); }
    bool BannerShown() { return Ads().Banner() != nullptr && Ads().Banner()->IsShown(); }
    bool InterstitialShowing() {
        return Ads().Interstitial() != nullptr && Ads().Interstitial()->IsShowing();
    }
    int Clicks() { return Object("Audio1")->GetComponent<engine::AudioSource>()->PlayCount(); }
    /// Lets a click sound end, so that the next one is heard (and counted) on its own.
    void Quiet() { Seconds(1.0); }
    std::string ErrorLines() const {
        std::string out;
        for (const auto& line : memory->Lines()) {
            if (line.level == engine::LogLevel::Error) out += line.text + "\n";
        }
        return out;
    }

    std::shared_ptr<adsdk::AdNetwork> network;
};

}  // namespace flowtest
