// Finds the font file of a face name and style.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace mfc {

// The file for face in the style asked for, or the closest one the face has
// (the caller makes up a missing style from the file's own style): the font
// files of the device folder, or, when it has none, the default face that
// Debian installs; nothing when no font file can be found at all.
std::optional<std::filesystem::path> LookUpFontFile(std::wstring_view face, bool bold, bool italic);

} // namespace mfc
