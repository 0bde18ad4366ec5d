// Finds the font file of a face name and style, caching the answers.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace mfc {

struct FontFile {
    std::filesystem::path path;
    bool bold = false;   // the file itself is the bold face
    bool italic = false; // the file itself is the italic face
};

// The file for face in the style asked for, or the closest one the face has
// (the caller makes up a missing style); an unknown face gives the default
// face; nothing when no font file can be found at all.
std::optional<FontFile> LookUpFontFile(std::wstring_view face, bool bold, bool italic);

} // namespace mfc
