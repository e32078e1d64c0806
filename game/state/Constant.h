#pragma once

#include <glm/vec3.hpp>

namespace game {

/// Fixed texts and weapon positions.
struct Constant {
    static constexpr const char* FirstMessage = "CONGRATULATION! SURVIVAL MODE HAS BEEN UNLOCKED.";
    static constexpr const char* RegularMessage =
        "CONGRATULATION! YOU HAVE FINISHED THE WAVE MODE.";
    static constexpr const char* Failed = "Failed";
    static constexpr const char* Passed = "Passed";
    static inline glm::vec3 WeaponSelectionPosition{0.313f, 0.0f, 0.0f};
    /// Where a gun picked in the selection view flies to.
    static inline glm::vec3 WeaponPlayPosition{3.3f, 0.18f, -2.0f};
};

}  // namespace game
