#include "FontLookup.h"

#include "mfc/FontFileFace.h"
#include "mfc/FontFiles.h"
#include "wince/RegularFiles.h"

namespace mfc {

namespace {

// The default face when the device folder has no fonts (a program or test
// that never set one up).
std::optional<std::filesystem::path> DebianDefaultFace(bool bold, bool italic)
{
    const std::filesystem::path folder = "/usr/share/fonts/truetype/liberation2";
    const char* names[] = {bold && italic ? "LiberationSans-BoldItalic.ttf"
                           : bold         ? "LiberationSans-Bold.ttf"
                           : italic       ? "LiberationSans-Italic.ttf"
                                          : "LiberationSans-Regular.ttf",
                           "LiberationSans-Regular.ttf"};
    for (const char* name : names) {
        if (wince::IsRegularFile(folder / name) && !IsUnreadableFontFile(folder / name)) return folder / name;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> LookUpFontFile(std::wstring_view face, bool bold, bool italic)
{
    if (auto file = FindFontFile(face.substr(0, face.find(L'\0')), bold, italic)) return file;
    return DebianDefaultFace(bold, italic);
}

} // namespace mfc
