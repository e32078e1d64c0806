#pragma once
// The real "GamePlay" scene, headless, with one gun taken into the firing view the way a gun pick
// does it: the rack shows it alone, the heads-up display is up in its firing state, the gun is
// full and the fire mode is set.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/Rotator.h"
#include "game/state/GameStatus.h"
#include "game/weapons/Ammo.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/HudStates.h"
#include "game/weapons/Player.h"
#include "game/weapons/Variable.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/DrivenWorld.h"

namespace weaponstest {

inline constexpr double DT = 1.0 / 60.0;

class WeaponsFixture : public testsupport::DrivenWorld {
  protected:
    WeaponsFixture() : DrivenWorldOn({.seed = 1, .deterministicJoins = false}) {
        content::RegisterScenes(world.Scenes());
        world.LoadSceneNow("GamePlay");
        Frames(2);
    }

    game::GunHandler& Rack() { return *game::GunHandler::Find(); }
    engine::SceneObject& Gun() { return *Rack().CurrentGun(); }
    game::Player& Current() { return *Gun().GetComponent<game::Player>(); }

    /// Takes gun `index` into the firing view in `mode`, with a magazine of `rounds` if given.
    game::Player& Enter(int index, const char* mode = "SINGLE", int rounds = -1) {
        Rack().ShowGun(index);
        game::GameStatus::SetCanvasScreen("HudPanel");
        // A gun pick stops the turntable of the selection screen and faces the gun to the player.
        auto* turntable = world.Find("GunHolder")->GetComponent<game::Rotator>();
        turntable->SetEnabled(false);
        turntable->GetTransform().SetLocalRotation(turntable->RestRotation());
        Frames(1);  // the gun's first frame takes its animation player and fills up
        game::Player& player = Current();
        if (rounds >= 0) player.chamber = rounds;
        player.UpdateChamber();
        game::ShowFiringState();
        game::Variable::SetMode(mode);
        game::Variable::GetCurrentGunName();  // the display's first frame: the gun's camera
        return player;
    }

    int LitIcons() { return Gun().GetComponent<game::Ammo>()->LitCount(); }
    int Vibrations() const { return device.Record().vibrations; }
    engine::SceneObject* Hud(const char* child) {
        return game::GameStatus::GetCanvasPanel("HudPanel")->FindChild(child);
    }
    /// Live objects of that name (effects, bullets, casings are "(Clone)"s).
    int Count(const std::string& name) {
        int n = 0;
        for (engine::SceneObject* root : world.Roots())
            n += root->Name() == name && !root->IsDestroyPending();
        return n;
    }
    bool FireShown() {
        engine::SceneObject* fire = Hud("FireButton");
        return fire->GetComponent<engine::Image>()->Enabled();
    }
};

}  // namespace weaponstest
