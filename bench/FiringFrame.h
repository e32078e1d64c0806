#pragma once
// The offscreen firing frame that the minimal SDL2/OpenGL program draws beside the game: its
// size and how much the game draws in it while the minigun fires (draw calls and triangles
// counted in the renderer over bench/replays/firing.replay inside the hold: 8 draw calls,
// 6,470 to 6,810 triangles once holes on one spot draw as one crack; about 23,600 before).
// When the game's frame changes, these change with it, or the pair stops being like for like.

namespace bench {

inline constexpr int FIRING_FRAME_WIDTH = 1280;
inline constexpr int FIRING_FRAME_HEIGHT = 720;
inline constexpr int FIRING_FRAME_DRAWS = 8;
inline constexpr int FIRING_FRAME_TRIANGLES = 6600;

}  // namespace bench
