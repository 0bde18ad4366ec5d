#include "mfc/FontFiles.h"

#include "FontCatalog.h"
#include "wince/DeviceFolder.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mfc {

namespace {

namespace fs = std::filesystem;

struct Face {
    const wchar_t* name;
    const wchar_t* regular;
    const wchar_t* bold;
    const wchar_t* italic;
    const wchar_t* boldItalic;
};

constexpr Face kArial = {L"Arial", L"arial.ttf", L"arialbd.ttf", L"ariali.ttf", L"arialbi.ttf"};
constexpr Face kCourier = {L"Courier", L"cour.ttf", L"courbd.ttf", L"couri.ttf", L"courbi.ttf"};

constexpr Face kFaces[] = {
    kArial,
    kCourier,
    {L"Courier New", kCourier.regular, kCourier.bold, kCourier.italic, kCourier.boldItalic},
    {L"Tahoma", L"tahoma.ttf", L"tahomabd.ttf", nullptr, nullptr},
    {L"MS Sans Serif", L"micross.ttf", nullptr, nullptr, nullptr},
    {L"Arial Unicode MS", L"arialuni.ttf", nullptr, nullptr, nullptr},
};

constexpr const wchar_t* kFontFolders[] = {L"\\Windows\\Fonts\\", L"\\Windows\\", L"\\SD\\Store\\Fonts\\"};
constexpr size_t kSystemFontFolders = 2; // the first two

const Face* KnownFace(std::wstring_view name)
{
    for (const Face& face : kFaces) {
        if (wince::EqualNoCase(name, face.name)) {
            return &face;
        }
    }
    return nullptr;
}

// A file of that name in the font folders. A name is one name: a face from
// a label script cannot reach files elsewhere.
std::optional<fs::path> FindInFontFolders(std::wstring_view fileName)
{
    if (fileName.empty() || fileName == L"." || fileName == L".." ||
        fileName.find_first_of(L"\\/") != std::wstring_view::npos) {
        return std::nullopt;
    }
    for (const wchar_t* folder : kFontFolders) {
        const auto mapped = wince::MapCePath(std::wstring(folder) + std::wstring(fileName));
        if (mapped && wince::IsRegularFile(*mapped)) {
            return mapped;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> FindFaceFile(const Face& face, bool bold, bool italic)
{
    std::vector<const wchar_t*> candidates;
    if (bold && italic) {
        candidates.push_back(face.boldItalic);
    }
    if (bold) {
        candidates.push_back(face.bold);
    }
    if (italic && !bold) {
        candidates.push_back(face.italic);
    }
    candidates.push_back(face.regular);
    for (const wchar_t* fileName : candidates) {
        if (fileName) {
            if (auto found = FindInFontFolders(fileName)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

bool EndsWithTtf(std::wstring_view name)
{
    return name.size() > 4 && wince::EqualNoCase(name.substr(name.size() - 4), L".ttf");
}

} // namespace

std::optional<fs::path> FindFontFile(std::wstring_view faceName, bool bold, bool italic)
{
    while (!faceName.empty() && faceName.front() == L' ') {
        faceName.remove_prefix(1);
    }
    while (!faceName.empty() && faceName.back() == L' ') {
        faceName.remove_suffix(1);
    }
    if (const Face* face = KnownFace(faceName)) {
        if (auto found = FindFaceFile(*face, bold, italic)) {
            return found;
        }
    } else if (auto added = detail::FindFaceByFamily(faceName, bold, italic)) {
        return added;
    } else if (auto file = FindInFontFolders(EndsWithTtf(faceName) ? std::wstring(faceName)
                                                                     : std::wstring(faceName) + L".ttf")) {
        return file;
    }
    return FindFaceFile(kArial, bold, italic);
}

namespace detail {

std::vector<KnownFace> KnownSystemFaces()
{
    std::vector<KnownFace> faces;
    for (const Face& face : kFaces) {
        KnownFace known{face.name, {}};
        const std::pair<const wchar_t*, FaceFile> styles[] = {{face.regular, {{}, false, false}},
                                                              {face.bold, {{}, true, false}},
                                                              {face.italic, {{}, false, true}},
                                                              {face.boldItalic, {{}, true, true}}};
        for (const auto& [fileName, style] : styles) {
            if (!fileName) continue;
            for (size_t i = 0; i < kSystemFontFolders; ++i) {
                const auto mapped = wince::MapCePath(std::wstring(kFontFolders[i]) + fileName);
                if (mapped && wince::IsRegularFile(*mapped)) {
                    known.files.push_back({*mapped, style.bold, style.italic});
                    break;
                }
            }
        }
        faces.push_back(std::move(known));
    }
    return faces;
}

std::vector<fs::path> SystemFontFiles()
{
    std::vector<fs::path> files;
    for (size_t i = 0; i < kSystemFontFolders; ++i) {
        const auto folder = wince::MapCePath(kFontFolders[i]);
        if (!folder) continue;
        // A font folder that a link stands in place of is not listed.
        wince::ForEachNameIn(*folder, [&](int fd, const char* name) {
            struct stat st {};
            if (EndsWithTtf(wince::FromUtf8(name)) && wince::LookUpIn(fd, name, *folder / name, st) &&
                S_ISREG(st.st_mode)) {
                files.push_back(*folder / name);
            }
        });
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace detail

} // namespace mfc

