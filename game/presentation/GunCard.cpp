/*
 * Keeps the two labels of the gun card in step with the rack by polling. Update compares the
 * static gun index with the one last shown and returns while they agree; otherwise it reads the
 * current gun's Player and rewrites both labels. OnEnable puts the remembered index back to -1, so
 * a card that is switched on again is filled anew.
 */
#include "game/presentation/GunCard.h"

#include "engine/SceneObject.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/ui/Text.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Player.h"

#include <cmath>

namespace game {
namespace {

void SetText(const engine::Ref<engine::SceneObject>& object, const std::string& value) {
    engine::SceneObject* target = object.Get();
    if (auto* text = target != nullptr ? target->GetComponent<engine::Text>() : nullptr)
        text->text = value;
}

}  // namespace

// A kind of "Pistol" with a chamber of 1, single and semi set and a semiRate of 0.15 gives "Pistol
// ·  1 round  ·  SINGLE SEMI  ·  400 rpm", as 60 / 0.15 is 400. Parts with nothing to say drop out
// along with their separator.
std::string GunCard::Details(const std::string& kind, const Player& gun) {
    const char* unit = gun.isCrossbow ? " bolt" : " round";
    std::string line = kind.empty() ? std::string() : kind + "  \u00B7  ";
    line += std::to_string(gun.chamber) + unit + (gun.chamber == 1 ? "" : "s");
    std::string modes;
    for (const auto& [has, word] : {std::pair{gun.single, "SINGLE"}, std::pair{gun.semi, "SEMI"},
                                    std::pair{gun.burst, "BURST"}}) {
        if (!has) continue;
        if (!modes.empty()) modes += " ";
        modes += word;
    }
    if (!modes.empty()) line += "  \u00B7  " + modes;
    // Held fire repeats at its rate; a gun that only fires single shots goes as fast as its
    // fire clip lets it.
    const float seconds =
        gun.semi ? gun.semiRate : (gun.fireAnim ? static_cast<float>(gun.fireAnim->length) : 0.0f);
    // Guards the division and leaves the rate out when it is zero or there is no fire clip.
    if (seconds > 0.0f) {
        const auto perMinute = static_cast<long>(std::lround(60.0f / seconds));
        line += "  \u00B7  " + std::to_string(perMinute) + " rpm";
    }
    return line;
}

void GunCard::Update() {
    if (shown == GunHandler::index) return;
    GunHandler* rack = GunHandler::Find();
    engine::SceneObject* gun = rack != nullptr ? rack->CurrentGun() : nullptr;
    const auto* player = gun != nullptr ? gun->GetComponent<Player>() : nullptr;
    // The remembered index is left as it was, so the next frame tries again.
    if (player == nullptr) return;
    shown = GunHandler::index;
    SetText(title, gun->Name());
    const size_t i = static_cast<size_t>(shown);
    SetText(details, Details(i < kinds.size() ? kinds[i] : std::string(), *player));
}

}  // namespace game
