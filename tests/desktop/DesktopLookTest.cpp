// The font is looked up rather than assumed; the icon is the logo: the word in the logo's ink on a
// plate of its ground with transparent corners; the player's full-screen choice wins over the
// game's request for full screen at every start. The font's and the pictures' libraries are
// opened when first needed, not with the program.

#include <gtest/gtest.h>
#include <link.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/Logo.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/sdl/FontLookup.h"
#include "platform/sdl/LateLibraries.h"
#include "platform/sdl/LogoIcon.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/RunProcess.h"

namespace {

// The file names of every object loaded into this process.
std::vector<std::string> LoadedObjects() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* into) {
            static_cast<std::vector<std::string>*>(into)->emplace_back(
                info->dlpi_name != nullptr ? info->dlpi_name : "");
            return 0;
        },
        &names);
    return names;
}

bool Loaded(const std::string& part) {
    for (const std::string& name : LoadedObjects()) {
        if (name.find(part) != std::string::npos) return true;
    }
    return false;
}

// Linked with the program they would be in the global scope that every symbol of the graphics
// driver is looked up through. This test binary links the platform as the game does.
TEST(LateLibrariesTest, TheFontsAndPicturesLibrariesAreOpenedWhenFirstAskedForAndNotBefore) {
    struct Library {
        const char* file;
        bool (*load)(std::string&);
    };
    const Library libraries[] = {
        {"libSDL2_ttf", [](std::string& e) { return platform::LoadTtf(e) != nullptr; }},
        {"libfontconfig", [](std::string& e) { return platform::LoadFontconfig(e) != nullptr; }},
        {"libpng16", [](std::string& e) { return platform::LoadPng(e) != nullptr; }},
        {"libfreetype", nullptr},  // SDL2_ttf's and fontconfig's, with them
    };
    for (const Library& library : libraries)
        EXPECT_FALSE(Loaded(library.file)) << library.file << " is loaded with the program";
    for (const Library& library : libraries) {
        if (library.load == nullptr) continue;
        std::string error;
        EXPECT_TRUE(library.load(error)) << library.file << ": " << error;
        EXPECT_TRUE(Loaded(library.file)) << library.file;
    }
    EXPECT_TRUE(Loaded("libfreetype"));

    std::string error;
    EXPECT_EQ(platform::OpenLocalLibrary("libgunsim-not-there.so.0", error), nullptr);
    EXPECT_NE(error.find("libgunsim-not-there.so.0"), std::string::npos) << error;
}

TEST(FontLookupTest, AConfiguredFileWinsAndAMissingOneFallsBackToFontconfig) {
    const std::string folder = testsupport::FreshFolder("font-lookup");
    const std::string mine = folder + "/mine.ttf";
    testsupport::WriteText(mine, "not really a font, but readable");
    std::string error;
    EXPECT_EQ(platform::FindFontFile(mine, error), mine);

    const std::string found = platform::FindFontFile(folder + "/missing.ttf", error);
    ASSERT_FALSE(found.empty()) << error;
    EXPECT_NE(found, folder + "/missing.ttf");
    EXPECT_NE(found.find("DejaVuSans"), std::string::npos) << found;
}

TEST(FontLookupTest, NoFontAnywhereIsAnErrorThatNamesWhatWasTried) {
    // A fontconfig configuration that knows no font folder at all.
    const std::string folder = testsupport::FreshFolder("font-none");
    const std::string config = folder + "/fonts.conf";
    testsupport::WriteText(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
    std::string error;
    EXPECT_EQ(platform::FindFontFile(folder + "/missing.ttf", error), "");
    EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("DejaVu Sans"), std::string::npos) << error;
}

struct Rgba {
    int r, g, b, a;
};

Rgba PixelAt(const SDL_Surface& s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s.pixels) + y * s.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool Near(const Rgba& pixel, const glm::vec4& colour) {
    auto close = [](int channel, float wanted) {
        return std::abs(channel - static_cast<int>(wanted * 255.0f + 0.5f)) <= 12;
    };
    return close(pixel.r, colour.r) && close(pixel.g, colour.g) && close(pixel.b, colour.b);
}

TEST(LogoIconTest, TheWordInTheLogosInkOnItsGroundWithRoundCorners) {
    std::string error;
    const std::string font = platform::FindFontFile({}, error);
    ASSERT_FALSE(font.empty()) << error;
    const platform::TtfLibrary* ttf = platform::LoadTtf(error);
    ASSERT_NE(ttf, nullptr) << error;
    ASSERT_EQ(ttf->TTF_Init(), 0);
    const platform::IconLook look{content::LOGO_TEXT, content::LOGO_INK, content::LOGO_GROUND};
    for (const int size : {48, 256}) {
        platform::SurfacePtr icon = platform::DrawLogoIcon(look, size, font, error);
        ASSERT_TRUE(icon) << error;
        ASSERT_EQ(icon->w, size);
        ASSERT_EQ(icon->h, size);
        EXPECT_EQ(PixelAt(*icon, 0, 0).a, 0) << "corners are cut round";
        EXPECT_EQ(PixelAt(*icon, size - 1, size - 1).a, 0);
        // The plate's edge half way down is ground, opaque.
        const Rgba edge = PixelAt(*icon, 1, size / 2);
        EXPECT_EQ(edge.a, 255);
        EXPECT_TRUE(Near(edge, content::LOGO_GROUND));
        int ink = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (Near(PixelAt(*icon, x, y), content::LOGO_INK)) ++ink;
        // Letters cover a good part of the plate, not a speck and not all of it.
        const double share = static_cast<double>(ink) / (size * size);
        EXPECT_GT(share, 0.08) << size;
        EXPECT_LT(share, 0.6) << size;
    }
    platform::IconLook none = look;
    none.text.clear();
    EXPECT_FALSE(platform::DrawLogoIcon(none, 64, font, error));
    ttf->TTF_Quit();
}

}  // namespace

namespace {

bool WindowIsFullScreen() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

TEST(FullScreenChoiceTest, ThePlayersChoiceWinsOverTheGamesRequestAndF11MakesOne) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlConfig config;  // the player's window, not --offscreen or --windowed
    config.width = 320;
    config.height = 180;
    std::string error;
    auto device = platform::SdlPlatform::Create(config, error);
    if (!device) GTEST_SKIP() << "no window on the offscreen driver: " << error;
    EXPECT_EQ(device->PlayerFullScreen(), std::nullopt);
    device->SetFullScreen(true);
    EXPECT_TRUE(WindowIsFullScreen()) << "no choice yet: the game's request holds";

    device->SetPlayerFullScreen(false);  // as a kept choice comes back
    device->SetFullScreen(true);         // as the game asks at every start
    EXPECT_FALSE(WindowIsFullScreen());
    EXPECT_EQ(device->PlayerFullScreen(), std::optional<bool>(false));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    engine::Log log;
    engine::World world(*device, log);
    engine::Input input;
    device->PollInput(world, input);
    EXPECT_TRUE(WindowIsFullScreen());
    EXPECT_EQ(device->PlayerFullScreen(), std::optional<bool>(true));
}

}  // namespace
