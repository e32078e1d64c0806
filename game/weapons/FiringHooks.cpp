// The dispatcher's firing hooks: the fire press routed by the "FireButton" control, the minigun's
// spin-down, and the test for the seventeen selection controls.

#include "game/weapons/FiringView.h"

#include "engine/World.h"
#include "game/state/Report.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Player.h"
#include "game/weapons/Variable.h"

namespace game {

namespace {
constexpr double GATLING_SPIN_SECONDS = 0.7;
}

// The match is exact, case included, against the control name of each catalogue entry.
bool FiringView::IsWeaponSelected(std::string_view control) {
    for (const GunEntry& entry : GunCatalogue()) {
        if (entry.control == control) return true;
    }
    return false;
}

GunHandler* FiringView::GunHandle() {
    return GunHandler::Find();
}

void FiringView::Fire1() {
    GunHandler* rack = GunHandle();
    if (rack == nullptr) return;
    Player* player = rack->CurrentPlayer();
    if (player == nullptr) return;
    // Single is tested first and wins if both flags are set; with neither set, this press fires
    // nothing.
    if (Variable::Single) {
        player->Fire();
    } else if (Variable::Burst) {
        player->Burst();
    }
    // Judged by the gun alone, so the minigun's barrel turns even when the mode fired no shot.
    if (rack->GetCurrentGunIndex() == MINIGUN_INDEX) {
        SwitchMinigunBarrel(true);
        // Fire1 does not wait here: the routine switches the barrel off later, after its 0.7
        // second wait.
        StartRoutine(Gatling());
    }
}

void FiringView::Fire() {
    // Unlike Fire1, this finds the gun by its tag, not through the rack, and ignores the fire mode
    // and the barrel.
    engine::SceneObject* tagged = RequireTagged("Player");
    if (tagged == nullptr) return;
    auto* player = Require<Player>(*tagged, "Player");
    if (player == nullptr) return;
    player->Fire();
}

engine::Routine FiringView::Gatling() {
    co_await engine::WaitSeconds{GATLING_SPIN_SECONDS};
    SwitchMinigunBarrel(false);
}

}  // namespace game
