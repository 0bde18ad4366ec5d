#include "SystemFonts.h"

#include "wince/NoCase.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <algorithm>
#include <iterator>

namespace wince {

namespace {

struct SystemFont {
    const char* fileName;
    const char* fontFile; // under the Debian font folder
};

constexpr SystemFont kSystemFonts[] = {
    {"arial.ttf", "liberation2/LiberationSans-Regular.ttf"},
    {"arialbd.ttf", "liberation2/LiberationSans-Bold.ttf"},
    {"ariali.ttf", "liberation2/LiberationSans-Italic.ttf"},
    {"arialbi.ttf", "liberation2/LiberationSans-BoldItalic.ttf"},
    {"cour.ttf", "liberation2/LiberationMono-Regular.ttf"},
    {"courbd.ttf", "liberation2/LiberationMono-Bold.ttf"},
    {"couri.ttf", "liberation2/LiberationMono-Italic.ttf"},
    {"courbi.ttf", "liberation2/LiberationMono-BoldItalic.ttf"},
    {"tahoma.ttf", "dejavu/DejaVuSans.ttf"},
    {"tahomabd.ttf", "dejavu/DejaVuSans-Bold.ttf"},
    {"micross.ttf", "liberation2/LiberationSans-Regular.ttf"},
    {"arialuni.ttf", "dejavu/DejaVuSans.ttf"},
};

} // namespace

bool IsSystemFontName(std::string_view name)
{
    const std::wstring wide = FromUtf8(name);
    return std::any_of(std::begin(kSystemFonts), std::end(kSystemFonts),
                       [&](const SystemFont& font) { return EqualNoCase(wide, FromUtf8(font.fileName)); });
}

void LinkSystemFonts(const std::filesystem::path& folder, const std::filesystem::path& fontRoot, std::ostream& log)
{
    for (const SystemFont& font : kSystemFonts) {
        const std::filesystem::path link = folder / font.fileName;
        if (NameExists(link)) {
            continue; // already linked, or replaced by a font file of the user's
        }
        const std::filesystem::path target = fontRoot / font.fontFile;
        if (!IsRegularFile(target)) {
            log << "device folder: font file " << target.string() << " is missing; " << font.fileName
                << " is not installed\n";
            continue;
        }
        std::error_code error;
        std::filesystem::create_symlink(target, link, error);
        if (error) {
            log << "device folder: cannot link " << link.string() << ": " << error.message() << '\n';
        }
    }
}

} // namespace wince
