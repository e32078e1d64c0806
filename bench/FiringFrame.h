#pragma once
// The offscreen firing frame that the minimal SDL2/OpenGL program draws beside the game: its
// size and how much the game draws in it while the minigun fires (draw calls and triangles as
// counted in the renderer for bench/replays/firing.replay inside the hold). When the game's
// frame changes, these change with it, or the pair stops being a like-for-like comparison.

namespace bench {

inline constexpr int FIRING_FRAME_WIDTH = 1280;
inline constexpr int FIRING_FRAME_HEIGHT = 720;
inline constexpr int FIRING_FRAME_DRAWS = 8;
inline constexpr int FIRING_FRAME_TRIANGLES = 23600;

}  // namespace bench
