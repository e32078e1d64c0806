#pragma once
// Where the font file is: the one the build was configured with, else the one fontconfig picks for
// the family, so that a distribution that keeps its fonts elsewhere still gets text.

#include <string>

namespace platform {

/// The font family the labels are drawn in; it has the arrow and rotation symbols the controls use.
inline constexpr const char* FONT_FAMILY = "DejaVu Sans";

/// `configured` when it names a readable file, else the file the build was configured with
/// (GUNSIM_FONT), else fontconfig's best file for FONT_FAMILY. Empty, with the reason in `error`,
/// when none gives a file.
std::string FindFontFile(const std::string& configured, std::string& error);

}  // namespace platform
