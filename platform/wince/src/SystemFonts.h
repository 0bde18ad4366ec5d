// The system fonts of the device folder: links named as the program knows
// them ("arial.ttf", "tahoma.ttf", ...) onto the font files Debian installs.
#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

namespace wince {

inline const std::filesystem::path kDebianFontFolder = "/usr/share/fonts/truetype";

// Whether name (a file name, in any case) is one of the system fonts that
// LinkSystemFonts links in.
bool IsSystemFontName(std::string_view name);

// Links every system font into folder that is not there yet; a font file
// missing under fontRoot is skipped with a line on log.
void LinkSystemFonts(const std::filesystem::path& folder, const std::filesystem::path& fontRoot, std::ostream& log);

} // namespace wince
