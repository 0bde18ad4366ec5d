/*
 * Maps the font file names a program knows onto font files found under a Debian font folder, and
 * puts symbolic links to them in a device folder. IsSystemFontName and LinkSystemFonts both read
 * the one table, so a name is reported as a system font exactly when LinkSystemFonts would try to
 * link it. The check ignores case; the linking skips names already present and logs one line for
 * each font it cannot link.
 */
#include "SystemFonts.h"

#include "wince/NoCase.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace wince {

namespace {

struct SystemFont {
    const char* fileName;
    const char* fontFile; // under the Debian font folder
};

// Some names share one target file, so a program asking for either of them opens the same font.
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
    // Folded once: every look-up in "\Windows" asks.
    static const std::vector<std::wstring> folded = [] {
        std::vector<std::wstring> names;
        for (const SystemFont& font : kSystemFonts) {
            names.push_back(FoldCase(FromUtf8(font.fileName)));
        }
        return names;
    }();
    const std::wstring wanted = FoldCase(FromUtf8(name));
    return std::find(folded.begin(), folded.end(), wanted) != folded.end();
}

void LinkSystemFonts(const std::filesystem::path& folder, const std::filesystem::path& fontRoot, std::ostream& log)
{
    // Opened once for all the fonts, as NameExists would open it for each.
    const int dir = OpenFolder(folder);
    for (const SystemFont& font : kSystemFonts) {
        const std::filesystem::path link = folder / font.fileName;
        struct stat st {};
        // With AT_SYMLINK_NOFOLLOW any entry counts, including a link whose target is gone, so
        // nothing already there is replaced. If the folder could not be opened, each font goes on
        // to create_symlink, which fails on a name that exists and logs that failure.
        if (dir >= 0 && ::fstatat(dir, font.fileName, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            continue; // already linked, or replaced by a font file of the user's
        }
        const std::filesystem::path target = fontRoot / font.fontFile;
        if (!IsRegularFile(target)) {
            log << "device folder: font file " << target.string() << " is missing; " << font.fileName
                << " is not installed\n";
            continue;
        }
        std::error_code error;
        // The link holds the target path as fontRoot was given, so a relative fontRoot makes a
        // relative link.
        std::filesystem::create_symlink(target, link, error);
        if (error) {
            log << "device folder: cannot link " << link.string() << ": " << error.message() << '\n';
        }
    }
    if (dir >= 0) {
        ::close(dir);
    }
}

} // namespace wince
