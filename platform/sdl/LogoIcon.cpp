#include "platform/sdl/LogoIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sdl/LateLibraries.h"

namespace platform {
namespace {

// Share of the icon the two lines may fill, and the plate's corner radius.
constexpr float TEXT_SHARE = 0.78f;
constexpr float CORNER_SHARE = 0.18f;
// Measured at this size; the real size is scaled from it.
constexpr int PROBE_POINTS = 100;

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// How much of the pixel at (x, y) lies inside the rounded plate: 1 inside, 0 outside, a one-pixel
// ramp on the edge so the corners are smooth.
float PlateCover(int x, int y, int size) {
    const float half = static_cast<float>(size) * 0.5f;
    const float radius = static_cast<float>(size) * CORNER_SHARE;
    const float px = std::abs(static_cast<float>(x) + 0.5f - half) - (half - radius);
    const float py = std::abs(static_cast<float>(y) + 0.5f - half) - (half - radius);
    const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) - radius;
    return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

void FillPlate(SDL_Surface& surface, const glm::vec4& ground) {
    for (int y = 0; y < surface.h; ++y) {
        auto* row = static_cast<Uint8*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            Uint8* pixel = row + static_cast<ptrdiff_t>(x) * 4;
            pixel[0] = Channel(ground.r);
            pixel[1] = Channel(ground.g);
            pixel[2] = Channel(ground.b);
            pixel[3] = Channel(ground.a * PlateCover(x, y, surface.w));
        }
    }
}

}  // namespace

SurfacePtr DrawLogoIcon(const IconLook& look, int size, const std::string& fontFile,
                        std::string& error) {
    SurfacePtr none(nullptr, SDL_FreeSurface);
    if (look.text.empty() || size < 16) {
        error = "no icon text, or an icon smaller than 16 pixels";
        return none;
    }
    // Two lines, split in the middle, read larger than one long word on a small square.
    const size_t middle = (look.text.size() + 1) / 2;
    const std::string lines[2] = {look.text.substr(0, middle), look.text.substr(middle)};

    std::string missing;
    const TtfLibrary* ttf = LoadTtf(missing);
    if (ttf == nullptr) {
        error = "no font engine: " + missing;
        return none;
    }
    using FontPtr = std::unique_ptr<TTF_Font, decltype(ttf->TTF_CloseFont)>;
    FontPtr probe(ttf->TTF_OpenFont(fontFile.c_str(), PROBE_POINTS), ttf->TTF_CloseFont);
    if (!probe) {
        error = "cannot open the font " + fontFile + ": " + TTF_GetError();
        return none;
    }
    ttf->TTF_SetFontStyle(probe.get(), TTF_STYLE_BOLD);
    int widest = 1;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        if (ttf->TTF_SizeUTF8(probe.get(), line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    const float room = static_cast<float>(size) * TEXT_SHARE;
    const float byWidth = room / static_cast<float>(widest);
    const float byHeight = room / (2.0f * static_cast<float>(ttf->TTF_FontAscent(probe.get())));
    const int points = std::max(
        4, static_cast<int>(static_cast<float>(PROBE_POINTS) * std::min(byWidth, byHeight)));
    FontPtr font(ttf->TTF_OpenFont(fontFile.c_str(), points), ttf->TTF_CloseFont);
    if (!font) {
        error = "cannot open the font " + fontFile + ": " + TTF_GetError();
        return none;
    }
    ttf->TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);

    SurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32),
                    SDL_FreeSurface);
    if (!icon) {
        error = std::string("cannot make the icon's picture: ") + SDL_GetError();
        return none;
    }
    FillPlate(*icon, look.ground);

    // Capital letters: the ascent is the height that shows, so the lines are set by it.
    const int ascent = ttf->TTF_FontAscent(font.get());
    const int gap = ascent / 8;
    const int top = (size - (2 * ascent + gap)) / 2;
    const SDL_Color ink{Channel(look.ink.r), Channel(look.ink.g), Channel(look.ink.b),
                        Channel(look.ink.a)};
    for (int i = 0; i < 2; ++i) {
        SurfacePtr line(ttf->TTF_RenderUTF8_Blended(font.get(), lines[i].c_str(), ink),
                        SDL_FreeSurface);
        if (!line) {
            error = std::string("cannot draw the icon's text: ") + TTF_GetError();
            return none;
        }
        SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_BLEND);
        SDL_Rect at{(size - line->w) / 2, top + i * (ascent + gap), line->w, line->h};
        SDL_BlitSurface(line.get(), nullptr, icon.get(), &at);
    }
    return icon;
}

}  // namespace platform
