#pragma once
// Writing pictures as PNG files (stb_image_write).

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Writes RGBA pixels, rows top first; false with a reason.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace platform
