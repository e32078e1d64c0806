#pragma once
// Writing pictures as PNG files (libpng's simplified interface), whole or not at all.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/OutputFile.h"

namespace platform {

/// The PNG file's bytes for RGBA pixels, rows top first; false with a reason.
bool EncodePng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& png,
               std::string& error);

/// Writes RGBA pixels, rows top first, through a temporary and a rename; false with a reason
/// ("cannot write PATH: why"), and then nothing is left under `path`.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error, const engine::OutputFileRules& rules = {});

}  // namespace platform
