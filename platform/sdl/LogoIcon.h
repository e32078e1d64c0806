#pragma once
// The game's icon drawn from its logo: the word in the logo's colour, in two lines on a rounded
// plate of the logo's ground. The window takes it at start; the build writes it as the installed
// desktop icon, so that both are the same picture.

#include <SDL2/SDL.h>

#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace platform {

struct IconLook {
    std::string text;  ///< empty: no icon
    glm::vec4 ink{1.0f};
    glm::vec4 ground{0.0f, 0.0f, 0.0f, 1.0f};
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// A size x size RGBA picture of the icon; null with a reason. Needs TTF_Init() done.
SurfacePtr DrawLogoIcon(const IconLook& look, int size, const std::string& fontFile,
                        std::string& error);

}  // namespace platform
