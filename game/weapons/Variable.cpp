/*
 * Turns the rack's current slot number into a catalogue row, and that row into a display name and
 * a viewing camera. The slot comes from GunHandler::index and the cameras from the FiringView on
 * "ButtonHandler", so asking for the name also changes the scene. The fire-mode flags are separate
 * static state: the lookup does not apply a row's starting mode.
 */
#include "game/weapons/Variable.h"

#include "engine/World.h"
#include "game/state/Report.h"
#include "game/weapons/FiringView.h"
#include "game/weapons/GunHandler.h"

namespace game {

const std::array<GunEntry, GUN_COUNT>& GunCatalogue() {
    // A row's position is its rack index, one less than the number in its control name: index 10
    // is "Weapon11", the row MINIGUN_INDEX counts on.
    static constexpr std::array<GunEntry, GUN_COUNT> catalogue = {{
        {"Weapon1", "Sawed Off M79", GunCamera::Close, "SINGLE"},
        {"Weapon2", "SRS A1", GunCamera::Medium, "SINGLE"},
        {"Weapon3", "Suppressed AK 47", GunCamera::Medium, "SINGLE"},
        {"Weapon4", "KG 99 Suppressed", GunCamera::Medium, "SINGLE"},
        {"Weapon5", "Jack Hammer", GunCamera::Medium, "SINGLE"},
        {"Weapon6", "Mossberg 500 Cruiser", GunCamera::Medium, "SINGLE"},
        {"Weapon7", "Cobray Striker", GunCamera::Medium, "SINGLE"},
        {"Weapon8", "500 Magnum", GunCamera::Close, "SINGLE"},
        {"Weapon9", "Walter P22", GunCamera::Close, "SINGLE"},
        {"Weapon10", "PDR", GunCamera::Medium, "SINGLE"},
        {"Weapon11", "Gatlin Minigun", GunCamera::Far, "SEMI"},
        {"Weapon12", "M64C", GunCamera::Medium, "SEMI"},
        {"Weapon13", "Crossbow", GunCamera::Medium, "SINGLE"},
        {"Weapon14", "Desert Eagle 9mm", GunCamera::Close, "SINGLE"},
        {"Weapon15", "MG 42", GunCamera::Far, "SINGLE"},
        {"Weapon16", "Sub Machine Gun", GunCamera::Medium, "SINGLE"},
        {"Weapon17", "Wind Runner M96", GunCamera::Far, "SINGLE"},
    }};
    return catalogue;
}

const std::string& Variable::GunInfo() {
    // Filled once, so an empty name from a failed first lookup is kept too, and later calls switch
    // no camera.
    static const std::string info = GetCurrentGunName();
    return info;
}

std::string Variable::GetCurrentGunName() {
    engine::SceneObject* handler = RequireObject("ButtonHandler");
    if (handler == nullptr) return {};
    auto* dispatcher = handler->GetComponent<FiringView>();
    if (dispatcher == nullptr) {
        ReportMissingComponent("ButtonHandler", "DynamicButtonClick");
        return {};
    }
    // Must keep the order of GunCamera, whose value is compared with the position here: slot 10 is
    // Far, 2, so the third camera goes on and the others off.
    engine::SceneObject* cameras[] = {dispatcher->CloseCamera.Get(), dispatcher->MediumCamera.Get(),
                                      dispatcher->FarCamera.Get()};
    const int index = GunHandler::index;
    if (index < 0 || index >= GUN_COUNT) return {};
    const GunEntry& entry = GunCatalogue()[static_cast<size_t>(index)];
    const int shown = static_cast<int>(entry.camera);
    for (int i = 0; i < 3; ++i) {
        if (cameras[i] == nullptr) continue;
        cameras[i]->SetActive(i == shown);
    }
    return std::string(entry.name);
}

bool Variable::SetMode(std::string_view word) {
    // Tested before any flag is written, so an unknown word, "single" included, leaves the old
    // mode whole.
    if (word != "SINGLE" && word != "SEMI" && word != "BURST") return false;
    Single = word == "SINGLE";
    Semi = word == "SEMI";
    Burst = word == "BURST";
    return true;
}

}  // namespace game
