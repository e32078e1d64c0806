#pragma once
// The "GamePlay" scene on a headless device, with fingers, the mouse and keys fed at the start of
// each frame through the UI routing, the way a player's input arrives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "adsdk/AdNetwork.h"
#include "content/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiSystem.h"
#include "game/presentation/GamePlay.h"
#include "game/state/GameStatus.h"
#include "game/weapons/GunHandler.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/DrivenWorld.h"

namespace presentationtest {

inline constexpr double DT = 1.0 / 60.0;

class PresentationFixture : public testsupport::DrivenWorld {
  protected:
    explicit PresentationFixture(platform::HeadlessConfig config = {})
        : DrivenWorldOn({.seed = 7, .device = std::move(config)}) {
        content::RegisterResources();
        content::RegisterScenes(world.Scenes());
        engine::UiSystem::Of(world);
    }

    ~PresentationFixture() override {
        if (network) adsdk::AdNetwork::SetDefault(nullptr);
    }

    /// The whole start: the splash with the ad manager, the loading bar, then the main menu.
    void StartFromBoot() {
        ::setenv("GUNSIM_ANDROID_ID", "9774d56d682e549c", 1);
        network = std::make_shared<adsdk::AdNetwork>(adsdk::AdNetworkSettings{});
        adsdk::AdNetwork::SetDefault(network);
        world.AddFrameStartHook([this] { network->DeliverDue(world.RealTime()); });
        ASSERT_TRUE(world.LoadSceneNow("Boot"));
        for (int i = 0; i < 3600 && world.ActiveSceneName() != "GamePlay"; ++i)
            world.Step(DT);
        ASSERT_EQ(world.ActiveSceneName(), "GamePlay");
        Frames(30);  // the banner and the first interstitial arrive
    }
    void Load(const char* scene = "GamePlay") {
        ASSERT_TRUE(world.LoadSceneNow(scene));
        Frames(2);
    }
    /// The mouse down and up again at a screen point, one frame each.
    void Click(glm::vec2 at) {
        Frame([at](engine::Input& in) {
            in.SetMousePosition(at);
            in.SetMouseButton(0, true);
        });
        Frame([](engine::Input& in) { in.SetMouseButton(0, false); });
    }
    /// A control's press through the UI, with the two frames of its feedback.
    void Press(const std::string& control) {
        const auto centre = engine::UiSystem::Of(world).ControlCentre(control);
        ASSERT_TRUE(centre.has_value()) << control << " is not on screen";
        Click(*centre);
        Frames(2);
    }
    void ToSelection() {
        Press("WeaponaryButton");
        ASSERT_EQ(game::GameStatus::CurrentScreen, "SelectWeaponPanel");
    }

    game::GamePlay& Picker() { return *world.FindObjectOfType<game::GamePlay>(); }
    engine::SceneObject* Picked() { return Picker().selectedWeapon.Get(); }
    engine::SceneObject& Gun() { return *game::GunHandler::Find()->CurrentGun(); }
    engine::Camera& MainCamera() { return *engine::Camera::Main(world); }
    /// Where the centre of an object's collider shows on screen.
    glm::vec2 OnScreen(engine::SceneObject& object) {
        const auto* box = object.GetComponent<engine::Collider>();
        const glm::vec3 centre =
            glm::vec3(object.GetTransform().LocalToWorld() * glm::vec4(box->center, 1.0f));
        return glm::vec2(MainCamera().WorldToScreenPoint(centre));
    }
    /// Cameras that could render: enabled cameras on active objects.
    int CamerasOn() {
        int on = 0;
        for (engine::Camera* camera : world.FindObjectsOfType<engine::Camera>())
            on += camera->Enabled() ? 1 : 0;
        return on;
    }
    bool HudShown() {
        engine::SceneObject* hud = game::GameStatus::GetCanvasPanel("HudPanel");
        return hud != nullptr && hud->ActiveInHierarchy();
    }

    std::shared_ptr<adsdk::AdNetwork> network;
};

}  // namespace presentationtest
