/*
 * Turns the object about z by speed times frame time: 100 over 0.02 seconds gives 2 degrees.
 */
#include "game/weapons/MinigunBarrel.h"

#include "engine/World.h"

namespace game {

void MinigunBarrel::Update() {
    GetTransform().Rotate(glm::vec3(0.0f, 0.0f, 1.0f),
                          RevolutionSpeed * static_cast<float>(GetWorld().DeltaTime()));
}

}  // namespace game
