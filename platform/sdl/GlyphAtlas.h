#pragma once
// Glyphs of the DejaVu font rendered by SDL_ttf into one single-channel texture, so every label
// of a frame draws in the same batch as the rectangles around it.

#include "platform/sdl/LateLibraries.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas coordinates
    int width = 0, height = 0;             ///< pixels of the rendered cell
    int advance = 0;
};

class GlyphAtlas {
  public:
    static constexpr int SIZE = 2048;

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Opens the font file and makes the texture (needs the GL context). False with a reason.
    bool Init(const std::string& fontPath, std::string& error);
    /// The glyph of `codepoint` at `pixelSize`, rendered on first use; null for none.
    const Glyph* Get(uint32_t codepoint, int pixelSize);
    /// Line height at that size, pixels.
    int LineHeight(int pixelSize);
    /// Width of the text at that size, pixels.
    int Measure(std::string_view utf8, int pixelSize);
    unsigned Texture() const { return texture_; }
    /// Grows each time the atlas starts again (full), when every glyph's place changes.
    uint64_t Generation() const { return generation_; }

  private:
    TTF_Font* Font(int pixelSize);
    void Clear();

    const TtfLibrary* ttf_ = nullptr;  // set by Init
    std::string fontPath_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, uint32_t>, Glyph> glyphs_;
    unsigned texture_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    uint64_t generation_ = 0;
};

/// Decodes UTF-8 into code points; broken bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
/// The code point at byte `at` of `text` (U+FFFD for a broken byte), moving `at` past it: a walk
/// over a text that makes no list.
uint32_t NextCodePoint(std::string_view text, size_t& at);

}  // namespace platform
