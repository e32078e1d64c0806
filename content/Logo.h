#pragma once
// The game's logo: the word the splash shows, its colour and the dark ground it stands on. The
// splash, the window's icon and the installed desktop icon are all drawn from these.

#include <glm/vec4.hpp>

namespace content {

inline constexpr const char* LOGO_TEXT = "GUNSIM";
inline constexpr glm::vec4 LOGO_INK{0.95f, 0.62f, 0.12f, 1.0f};
inline constexpr glm::vec4 LOGO_GROUND{0.05f, 0.05f, 0.06f, 1.0f};

}  // namespace content
