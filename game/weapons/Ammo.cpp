/*
 * Counts the lit icons afresh on each call, passing over references that give null.
 */
#include "game/weapons/Ammo.h"

namespace game {

int Ammo::LitCount() const {
    int lit = 0;
    for (const auto& icon : AmmoList) {
        if (const engine::SceneObject* i = icon.Get(); i != nullptr && i->ActiveSelf()) ++lit;
    }
    return lit;
}

}  // namespace game
