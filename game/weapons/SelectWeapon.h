#pragma once
// Marks the weapon-selection panel; it has no behaviour of its own.

#include "engine/Component.h"

namespace game {

class SelectWeapon : public engine::Component {};

}  // namespace game
