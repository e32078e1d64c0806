/*
 * Turns RGBA pixels into a PNG in memory and, for WritePng, passes the finished bytes on to be
 * written as a file. Encoding comes first, so a picture that fails to encode never reaches the
 * file step; in the browser build both functions fail with a fixed reason.
 */
#include "platform/sdl/PngFile.h"

#include <string_view>

#include "platform/sdl/LateLibraries.h"

namespace platform {

bool EncodePng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& png,
               std::string& error) {
#ifdef __EMSCRIPTEN__
    // A page has no folder to put pictures in (the browser takes its own screenshots), and the
    // download stays smaller without an encoder.
    (void)width;
    (void)height;
    (void)rgba;
    (void)png;
    error = "pictures are not written in the browser";
    return false;
#else
    // Both sides are widened to size_t before the multiplication, so it is not done in int. A 2 x
    // 3 picture must bring exactly 2 * 3 * 4 = 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    std::string missing;
    const PngLibrary* lib = LoadPng(missing);
    if (lib == nullptr) {
        error = "no picture encoder: " + missing;
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A positive stride tells libpng that the top row comes first.
    const png_int_32 stride = static_cast<png_int_32>(width) * 4;
    // Asked once for the size, then written into a buffer of that size.
    png_alloc_size_t size = 0;
    if (lib->png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), stride, nullptr) ==
        0) {
        error = std::string("cannot encode the picture: ") + image.message;
        lib->png_image_free(&image);
        return false;
    }
    png.resize(size);
    if (lib->png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), stride,
                                       nullptr) == 0) {
        error = std::string("cannot encode the picture: ") + image.message;
        lib->png_image_free(&image);
        return false;
    }
    // The second call sets `size` to the bytes it wrote, so the buffer is cut to that.
    png.resize(size);
    lib->png_image_free(&image);
    return true;
#endif
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error, const engine::OutputFileRules& rules) {
    std::vector<uint8_t> png;
    if (!EncodePng(width, height, rgba, png, error)) return false;
    // The length is passed explicitly because PNG data contains zero bytes.
    return engine::WriteWholeFile(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error,
        rules);
}

}  // namespace platform
