// The font files behind the installed faces, shared by the lookup of a face's
// file (FontFiles.cpp) and the fonts added and enumerated at run time
// (FontResources.cpp).
#pragma once

#include "SystemFontFolders.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mfc::detail {

struct FaceFile {
    std::filesystem::path path;
    bool bold = false;
    bool italic = false;
};

// A face the code names ("Arial", "Tahoma", ...) with those of its style
// files that the system font folders hold.
struct KnownFace {
    std::wstring name;
    std::vector<FaceFile> files;
};
std::vector<KnownFace> KnownSystemFaces(const SystemFontFolders& folders);

// The file of a face by its family name among the added fonts, then among
// the system font files: the style asked for, else the face's regular file.
std::optional<std::filesystem::path> FindFaceByFamily(std::wstring_view face, bool bold, bool italic);

// Changes whenever a face name may stand for another file: a font added or
// removed, the system font folders found changed, or a font file dropped or
// found changed since it was.
std::uint64_t FontSetGeneration();

// Once the font watch saw a change (FontChanges.h): the system font folders
// looked at again, listed anew when they changed, and the fonts dropped as
// unreadable looked at again. The watch's count.
std::uint64_t RefreshFonts();

} // namespace mfc::detail
