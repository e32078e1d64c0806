#pragma once
// SDL2_ttf, fontconfig and libpng, reached through tables of their functions. On the desktop
// each is opened the first time it is asked for, local to itself, rather than with the program:
// with what they bring (freetype, harfbuzz, glib, graphite2, pcre2, brotli, zlib) they were eleven
// libraries of the program's global scope, and the graphics driver, loaded later, looks every
// symbol it needs up through that whole scope: about 120,000 of the loader's probes at each start
// (of a million), and their loading before main. The font's libraries are opened on the thread
// that looks the font up, beside the context's making; libpng only when a picture is first
// written. In the browser build SDL2_ttf is linked in and its table points at it (it has no
// fontconfig and writes no pictures).

#include <SDL2/SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#include <png.h>
#endif

#include <string>

namespace platform {

#define GUNSIM_TTF_FUNCTIONS(X)  \
    X(TTF_Init)                  \
    X(TTF_Quit)                  \
    X(TTF_OpenFont)              \
    X(TTF_CloseFont)             \
    X(TTF_SetFontStyle)          \
    X(TTF_FontAscent)            \
    X(TTF_FontHeight)            \
    X(TTF_SizeUTF8)              \
    X(TTF_RenderUTF8_Blended)    \
    X(TTF_RenderGlyph32_Blended) \
    X(TTF_GlyphMetrics32)        \
    X(TTF_GlyphIsProvided32)

#define GUNSIM_FONTCONFIG_FUNCTIONS(X) \
    X(FcInitLoadConfigAndFonts)        \
    X(FcConfigDestroy)                 \
    X(FcNameParse)                     \
    X(FcPatternDestroy)                \
    X(FcConfigSubstitute)              \
    X(FcDefaultSubstitute)             \
    X(FcFontMatch)                     \
    X(FcPatternGetString)

#define GUNSIM_PNG_FUNCTIONS(X)  \
    X(png_image_write_to_memory) \
    X(png_image_free)

#define GUNSIM_TABLE_SLOT(name) decltype(&::name) name = nullptr;

struct TtfLibrary {
    GUNSIM_TTF_FUNCTIONS(GUNSIM_TABLE_SLOT)
};
/// SDL2_ttf, opened by the first call from any thread (later calls wait for it and get the same
/// answer); null, with the reason in `error`, when the library or one of its functions is
/// missing. It stays open for the life of the process, as do the two below.
const TtfLibrary* LoadTtf(std::string& error);

#ifndef __EMSCRIPTEN__
struct FontconfigLibrary {
    GUNSIM_FONTCONFIG_FUNCTIONS(GUNSIM_TABLE_SLOT)
};
const FontconfigLibrary* LoadFontconfig(std::string& error);

struct PngLibrary {
    GUNSIM_PNG_FUNCTIONS(GUNSIM_TABLE_SLOT)
};
const PngLibrary* LoadPng(std::string& error);

/// Opens `soname` local to itself: null, with the loader's reason in `error`, when it cannot be.
void* OpenLocalLibrary(const char* soname, std::string& error);
#endif

#undef GUNSIM_TABLE_SLOT

}  // namespace platform
