#pragma once

namespace game {

/// The result of a game, as a fade that ends the game reports it.
enum class OverStatus { Failed = 0, Passed = 1 };

}  // namespace game
