// The dispatcher's firing hooks: the fire press routed by the "FireButton" control, the minigun's
// spin-down, and the test for the seventeen selection controls.

#include "engine/World.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/state/Report.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Player.h"
#include "game/weapons/Variable.h"

namespace game {

namespace {
constexpr double GATLING_SPIN_SECONDS = 0.7;
}

bool DynamicButtonClick::IsWeaponSelected(std::string_view control) {
    for (const GunEntry& entry : GunCatalogue()) {
        if (entry.control == control) return true;
    }
    return false;
}

GunHandler* DynamicButtonClick::GunHandle() {
    return GunHandler::Find();
}

void DynamicButtonClick::Fire1() {
    GunHandler* rack = GunHandle();
    if (rack == nullptr) return;
    Player* player = rack->CurrentPlayer();
    if (player == nullptr) return;
    if (Variable::Single) {
        player->Fire();
    } else if (Variable::Burst) {
        player->Burst();
    }
    if (rack->GetCurrentGunIndex() == MINIGUN_INDEX) {
        SwitchMinigunBarrel(true);
        StartRoutine(Gatling());
    }
}

void DynamicButtonClick::Fire() {
    engine::SceneObject* tagged = RequireTagged("Player");
    if (tagged == nullptr) return;
    auto* player = Require<Player>(*tagged, "Player");
    if (player == nullptr) return;
    player->Fire();
}

engine::Routine DynamicButtonClick::Gatling() {
    co_await engine::WaitSeconds{GATLING_SPIN_SECONDS};
    SwitchMinigunBarrel(false);
}

}  // namespace game
