// How the renderer finds the font file of a face: a finder that tests and
// the program may replace.
#pragma once

#include "wince/WinTypes.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace easel {

// The file of the face, weight and slant of font; std::nullopt when none.
using FontFileFinder = std::function<std::optional<std::filesystem::path>(const LOGFONTW& font)>;

// A null finder puts the default back: the fonts of the device folder
// ("\Windows\Fonts", "\Windows", "\SD\Store\Fonts").
void SetFontFileFinder(FontFileFinder finder);
std::optional<std::filesystem::path> FindFontFile(const LOGFONTW& font);

} // namespace easel
