// gunsim-icon SIZE FILE [SIZE FILE ...]: writes the game's icon, drawn from its logo as the window
// shows it, as square PNG pictures; the build runs it for the installed desktop icons.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/Logo.h"
#include "platform/sdl/FontLookup.h"
#include "platform/sdl/LateLibraries.h"
#include "platform/sdl/LogoIcon.h"
#include "platform/sdl/PngFile.h"

namespace {

// Returns 1 so that main can print and leave in one statement, or store the code when it still has
// to clean up.
int Fail(const std::string& message) {
    std::fprintf(stderr, "gunsim-icon: %s\n", message.c_str());
    return 1;
}

// Copies row by row because a surface's pitch may be larger than its width in bytes; the result is
// packed without padding. It takes four bytes per pixel, so a 16 pixel row is 64 bytes.
std::vector<uint8_t> Pixels(const SDL_Surface& surface) {
    std::vector<uint8_t> rgba(static_cast<size_t>(surface.w) * static_cast<size_t>(surface.h) * 4);
    const size_t row = static_cast<size_t>(surface.w) * 4;
    for (int y = 0; y < surface.h; ++y) {
        std::memcpy(
            rgba.data() + static_cast<size_t>(y) * row,
            static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch,
            row);
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name counts in argc, so whole pairs make it odd: one pair gives 3, while 4 means
    // a size without its file.
    if (argc < 3 || argc % 2 == 0) return Fail("usage: gunsim-icon SIZE FILE [SIZE FILE ...]");
    std::string error;
    const std::string font = platform::FindFontFile({}, error);
    if (font.empty()) return Fail(error);
    std::string missing;
    const platform::TtfLibrary* ttf = platform::LoadTtf(missing);
    if (ttf == nullptr) return Fail("cannot start the font engine: " + missing);
    if (ttf->TTF_Init() != 0)
        return Fail(std::string("cannot start the font engine: ") + TTF_GetError());
    const platform::IconLook look{content::LOGO_TEXT, content::LOGO_INK, content::LOGO_GROUND};
    int code = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string sizeText = argv[i];
        int size = 0;
        const auto parsed =
            std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
        // Parsing stops at the first character that is not part of the number, so the end check
        // refuses "64px". Empty text and numbers too large for an int fail through the error code.
        if (parsed.ec != std::errc() || parsed.ptr != sizeText.data() + sizeText.size() ||
            size < 16 || size > 1024) {
            code = Fail("a size is a number of pixels from 16 to 1024, not \"" + sizeText + "\"");
            // Leaves the loop instead of returning so that TTF_Quit still runs. Pictures written
            // for earlier pairs stay on disk.
            break;
        }
        platform::SurfacePtr icon = platform::DrawLogoIcon(look, size, font, error);
        if (!icon || !platform::WritePng(argv[i + 1], size, size, Pixels(*icon), error)) {
            code = Fail(error);
            break;
        }
    }
    ttf->TTF_Quit();
    return code;
}
