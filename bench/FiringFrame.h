#pragma once
// The size of the offscreen firing frame that the minimal SDL2/OpenGL program draws beside the
// game. What it draws in that frame (draw calls, triangles, the blended share) is not kept here:
// the benchmark reads it from the game's own run each time, so the pair stays like for like.

namespace bench {

inline constexpr int FIRING_FRAME_WIDTH = 1280;
inline constexpr int FIRING_FRAME_HEIGHT = 720;

}  // namespace bench
