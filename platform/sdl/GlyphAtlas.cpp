/*
 * Turns UTF-8 text into glyph pictures packed in one single-channel OpenGL texture, rasterised by
 * SDL_ttf the first time each is asked for. Text is decoded to code points, and each pair of pixel
 * size and code point is looked up, or rendered, converted to bare coverage and placed on the
 * current row of the texture. Init must succeed first, since without a font and a texture no glyph
 * is handed out. Lookups, even for measuring, may write to the texture, so they need the OpenGL
 * context current. When the texture fills up, packing starts again and a generation number goes
 * up.
 */
#include "platform/sdl/GlyphAtlas.h"

#include <algorithm>

#include "platform/sdl/GlFunctions.h"

namespace platform {

// `at` must be inside the text. It moves on by at least one byte whatever the input, so loops over
// damaged text end; a bad lead byte or a broken or cut-off sequence gives U+FFFD and skips just
// one byte.
uint32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto c = static_cast<unsigned char>(text[at]);
    const int extra = c < 0x80         ? 0
                      : (c >> 5) == 6  ? 1
                      : (c >> 4) == 14 ? 2
                      : (c >> 3) == 30 ? 3
                                       : -1;
    if (extra < 0 || at + static_cast<size_t>(extra) >= text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For the bytes C3 A9, `extra` is 1 and the mask
    // 1F, leaving 3; the loop then makes (3 << 6) | 29 hex, which is E9, an e with an acute
    // accent.
    uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(text[at + static_cast<size_t>(k)]);
        if ((cc >> 6) != 2) {
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    at += static_cast<size_t>(extra) + 1;
    return cp;
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();)
        out.push_back(NextCodePoint(text, i));
    return out;
}

GlyphAtlas::~GlyphAtlas() {
    // A font gets into the map only through `ttf_`, so the pointer is set whenever this loop has
    // something to close.
    for (auto& [size, font] : fonts_)
        ttf_->TTF_CloseFont(font);
    if (texture_ != 0) gl::DeleteTextures(1, &texture_);
}

bool GlyphAtlas::Init(const std::string& fontPath, std::string& error) {
    fontPath_ = fontPath;
    std::string missing;
    ttf_ = LoadTtf(missing);
    if (ttf_ == nullptr) {
        error = "no font engine: " + missing;
        return false;
    }
    // Opening one size now reports a bad path here rather than at the first text drawn. The font
    // stays in the map for later use.
    if (TTF_Font* probe = Font(24); probe == nullptr) {
        error = "cannot open the font " + fontPath + ": " + TTF_GetError();
        return false;
    }
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);  // glyph rows are bytes, not padded
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, SIZE, SIZE, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // The gaps between glyphs must read as nothing where a glyph's edge is filtered. Cleared as
    // a framebuffer, not uploaded: four megabytes of zeros copied in were a tenth of the
    // offscreen start-up on llvmpipe.
    int previous = 0;
    // The caller's framebuffer binding is kept, to be put back after the clear.
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    unsigned fbo = 0;
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool cleared = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (cleared) {
        gl::Viewport(0, 0, SIZE, SIZE);
        gl::ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous));
    gl::DeleteFramebuffers(1, &fbo);
    if (!cleared) {
        const std::vector<unsigned char> zero(static_cast<size_t>(SIZE) * SIZE, 0);
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SIZE, SIZE, GL_RED, GL_UNSIGNED_BYTE,
                          zero.data());
    }
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// One open font is kept for each clamped size. A failed open is not remembered, so the next call
// tries again.
TTF_Font* GlyphAtlas::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    if (ttf_ == nullptr) return nullptr;
    TTF_Font* font = ttf_->TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (font == nullptr) return nullptr;
    fonts_[pixelSize] = font;
    return font;
}

int GlyphAtlas::LineHeight(int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    return font != nullptr ? ttf_->TTF_FontHeight(font) : pixelSize;
}

int GlyphAtlas::Measure(std::string_view utf8, int pixelSize) {
    int width = 0;
    for (size_t i = 0; i < utf8.size();) {
        if (const Glyph* g = Get(NextCodePoint(utf8, i), pixelSize)) width += g->advance;
    }
    return width;
}

// Glyph pointers handed out earlier die here, and texture coordinates copied from them go stale,
// which the new generation tells their holders. Open fonts stay.
void GlyphAtlas::Clear() {
    ++generation_;
    glyphs_.clear();
    penX_ = 1;
    penY_ = 1;
    rowHeight_ = 0;
}

const Glyph* GlyphAtlas::Get(uint32_t codepoint, int pixelSize) {
    // Clamped as in Font, so that the key names the size really rendered: sizes 2 and 4 share
    // their glyphs.
    pixelSize = std::clamp(pixelSize, 4, 400);
    const auto key = std::make_pair(pixelSize, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr || texture_ == 0) return nullptr;
    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!ttf_->TTF_GlyphIsProvided32(font, codepoint) ||
        ttf_->TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        // A character the font lacks is shown as a question mark; if that is lacking too, null
        // ends the recursion.
        if (codepoint == '?') return nullptr;
        return Get('?', pixelSize);
    }
    glyph.advance = advance;
    SDL_Surface* rendered =
        ttf_->TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (rendered != nullptr) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        // A glyph with no pixels, or too big for the texture, skips the packing but is still
        // stored with its advance, so text keeps its spacing. The size limit also means that
        // whatever passes fits at (1, 1) after a Clear.
        if (rgba != nullptr && rgba->w > 0 && rgba->h > 0 && rgba->w < SIZE - 2 &&
            rgba->h < SIZE - 2) {
            if (penX_ + rgba->w + 1 >= SIZE) {
                penX_ = 1;
                penY_ += rowHeight_ + 1;
                rowHeight_ = 0;
            }
            if (penY_ + rgba->h + 1 >= SIZE) {
                // Full: start again; the glyphs of this frame that were looked up before are
                // drawn a frame late at worst.
                Clear();
            }
            // The glyph was rendered white, so only its alpha holds the shape. Rows are copied
            // without the surface's padding, as `pitch` may exceed four bytes a pixel.
            std::vector<unsigned char> alpha(static_cast<size_t>(rgba->w) *
                                             static_cast<size_t>(rgba->h));
            const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
            for (int y = 0; y < rgba->h; ++y) {
                for (int x = 0; x < rgba->w; ++x) {
                    alpha[static_cast<size_t>(y * rgba->w + x)] =
                        pixels[static_cast<size_t>(y * rgba->pitch + x * 4 + 3)];
                }
            }
            gl::BindTexture(GL_TEXTURE_2D, texture_);
            gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl::TexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, rgba->w, rgba->h, GL_RED,
                              GL_UNSIGNED_BYTE, alpha.data());
            constexpr float S = static_cast<float>(SIZE);
            glyph.u0 = static_cast<float>(penX_) / S;
            glyph.v0 = static_cast<float>(penY_) / S;
            glyph.u1 = static_cast<float>(penX_ + rgba->w) / S;
            glyph.v1 = static_cast<float>(penY_ + rgba->h) / S;
            glyph.width = rgba->w;
            glyph.height = rgba->h;
            // One texel is left between neighbours: a glyph 10 wide placed at 1 covers 1 to 10,
            // and the next starts at 12.
            penX_ += rgba->w + 1;
            rowHeight_ = std::max(rowHeight_, rgba->h);
        }
        if (rgba != nullptr) SDL_FreeSurface(rgba);
    }
    // Stored last, because a Clear on the way here would have dropped the entry.
    return &(glyphs_[key] = glyph);
}

}  // namespace platform
