#pragma once
// The frame time every in-process benchmark steps with: the game's own 60 Hz.

namespace bench {

inline constexpr double FRAME = 1.0 / 60.0;

}  // namespace bench
