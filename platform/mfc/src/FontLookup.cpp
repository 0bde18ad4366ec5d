#include "FontLookup.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <string>
#include <tuple>

namespace mfc {

namespace {

struct Family {
    const wchar_t* face;
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
};

// The faces the panel names, on the free faces Debian installs.
constexpr Family kFamilies[] = {
    {L"arial", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
     "LiberationSans-BoldItalic.ttf"},
    {L"courier", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
     "LiberationMono-BoldItalic.ttf"},
    {L"courier new", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
     "LiberationMono-BoldItalic.ttf"},
    {L"times new roman", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
     "LiberationSerif-BoldItalic.ttf"},
    {L"arial unicode ms", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
     "DejaVuSans-BoldOblique.ttf"},
};
constexpr const wchar_t* kDefaultFace = L"arial";

const char* const kFontFolders[] = {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
                                    "/usr/share/fonts/truetype/dejavu"};

std::optional<std::filesystem::path> Find(const char* name)
{
    for (const char* folder : kFontFolders) {
        std::filesystem::path path = std::filesystem::path(folder) / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return std::nullopt;
}

const Family& FamilyOf(std::wstring_view face)
{
    std::wstring lower(face.substr(0, face.find(L'\0')));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return std::towlower(c); });
    for (const Family& family : kFamilies)
        if (lower == family.face) return family;
    return FamilyOf(kDefaultFace);
}

std::optional<FontFile> Resolve(const Family& family, bool bold, bool italic)
{
    // Best style first, then the ones the caller can make up from.
    const std::tuple<const char*, bool, bool> tries[] = {
        {bold && italic ? family.boldItalic : bold ? family.bold : italic ? family.italic : family.regular, bold,
         italic},
        {family.bold, true, false},
        {family.italic, false, true},
        {family.regular, false, false},
    };
    for (const auto& [name, isBold, isItalic] : tries) {
        if ((isBold && !bold) || (isItalic && !italic)) continue;
        if (auto path = Find(name)) return FontFile{*path, isBold, isItalic};
    }
    return std::nullopt;
}

} // namespace

std::optional<FontFile> LookUpFontFile(std::wstring_view face, bool bold, bool italic)
{
    static std::map<std::tuple<std::wstring, bool, bool>, std::optional<FontFile>> answers;
    const auto key = std::make_tuple(std::wstring(face), bold, italic);
    if (auto found = answers.find(key); found != answers.end()) return found->second;
    const Family& family = FamilyOf(face);
    std::optional<FontFile> file = Resolve(family, bold, italic);
    if (!file && &family != &FamilyOf(kDefaultFace)) file = Resolve(FamilyOf(kDefaultFace), bold, italic);
    answers.emplace(key, file);
    return file;
}

} // namespace mfc
