/*
 * Polls Escape on each update and turns a press into one GoBackCanvas call.
 */
#include "game/screens/Back.h"

#include "engine/Input.h"
#include "engine/World.h"
#include "game/state/GameStatus.h"

namespace game {

void Back::Update() {
    if (GetWorld().GetInput().GetKeyDown("Escape")) GameStatus::GoBackCanvas(false);
}

}  // namespace game
