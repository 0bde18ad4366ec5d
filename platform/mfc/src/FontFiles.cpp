/*
 * Maps a face name and style to a font file's path. A fixed table ties a few face names to their
 * regular, bold, italic and bold-italic file names, which are looked up first in the system font
 * folders and then in the font store, passing by files dropped as unreadable. A name not in the
 * table is tried as an added family, then as a file name, and a miss ends at Arial's files.
 * FontsChangeCount opens a new font turn and refreshes the folders and the dropped files before it
 * sums the counts that say fonts may have changed.
 */
#include "mfc/FontFiles.h"

#include "FontCatalog.h"
#include "FontChanges.h"
#include "mfc/FontFileFace.h"
#include "wince/DeviceFolder.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace mfc {

namespace {

namespace fs = std::filesystem;

// A face's file name for each style, null where the face has no file of that style; FindFaceFile
// skips a null name, so the search falls back to the regular file.
struct Face {
    const wchar_t* name;
    const wchar_t* regular;
    const wchar_t* bold;
    const wchar_t* italic;
    const wchar_t* boldItalic;
};

constexpr Face kArial = {L"Arial", L"arial.ttf", L"arialbd.ttf", L"ariali.ttf", L"arialbi.ttf"};
constexpr Face kCourier = {L"Courier", L"cour.ttf", L"courbd.ttf", L"couri.ttf", L"courbi.ttf"};

// Courier New reads Courier's files. KnownFace matches names without case, and the first match in
// this order wins.
constexpr Face kFaces[] = {
    kArial,
    kCourier,
    {L"Courier New", kCourier.regular, kCourier.bold, kCourier.italic, kCourier.boldItalic},
    {L"Tahoma", L"tahoma.ttf", L"tahomabd.ttf", nullptr, nullptr},
    {L"MS Sans Serif", L"micross.ttf", nullptr, nullptr, nullptr},
    {L"Arial Unicode MS", L"arialuni.ttf", nullptr, nullptr, nullptr},
};

// Looked in after the system font folders.
constexpr const wchar_t* kFontStore = L"\\SD\\Store\\Fonts\\";

const Face* KnownFace(std::wstring_view name)
{
    for (const Face& face : kFaces) {
        if (wince::EqualNoCase(name, face.name)) {
            return &face;
        }
    }
    return nullptr;
}

// A font file that a face can be read from: one dropped as unreadable is
// passed by as if it were missing, until it changes.
bool Readable(const detail::SystemFontFile& file)
{
    return !IsUnreadableFontFile(file.path);
}

// A file of that name in the system font folders, else in the font store.
// A name is one name: a face from a label script cannot reach files
// elsewhere.
std::optional<fs::path> FindInFontFolders(const detail::SystemFontFolders& system, std::wstring_view fileName)
{
    // A name that is empty, a dot name, or one holding a slash or backslash finds nothing, so a
    // name such as ..\x.ttf cannot step out of the folders.
    if (fileName.empty() || fileName == L"." || fileName == L".." ||
        fileName.find_first_of(L"\\/") != std::wstring_view::npos) {
        return std::nullopt;
    }
    if (const detail::SystemFontFile* file = system.Find(fileName, Readable)) {
        return file->path;
    }
    const auto mapped = wince::MapCePath(std::wstring(kFontStore) + std::wstring(fileName));
    // A file in the store must be a regular file that has not been dropped as unreadable, the same
    // rule Readable gives the system folders.
    if (mapped && wince::IsRegularFile(*mapped) && !IsUnreadableFontFile(*mapped)) {
        return mapped;
    }
    return std::nullopt;
}

std::optional<fs::path> FindFaceFile(const detail::SystemFontFolders& system, const Face& face, bool bold,
                                     bool italic)
{
    // Candidates run from the most exact to the least. Bold italic tries boldItalic, then bold,
    // then regular. Italic alone tries italic, then regular, so Tahoma in italic gets tahoma.ttf.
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
            if (auto found = FindInFontFolders(system, fileName)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

bool EndsWithTtf(std::wstring_view name)
{
    // The name must be longer than four characters, so a bare ".ttf" still gets the extension
    // added.
    return name.size() > 4 && wince::EqualNoCase(name.substr(name.size() - 4), L".ttf");
}

} // namespace

std::optional<fs::path> FindFontFile(std::wstring_view faceName, bool bold, bool italic)
{
    // Only spaces are trimmed, at both ends; tabs and other blanks stay.
    while (!faceName.empty() && faceName.front() == L' ') {
        faceName.remove_prefix(1);
    }
    while (!faceName.empty() && faceName.back() == L' ') {
        faceName.remove_suffix(1);
    }
    const auto system = detail::CurrentSystemFontFolders();
    // A known face whose files are all missing goes straight to Arial, skipping the family and
    // file-name look-ups.
    if (const Face* face = KnownFace(faceName)) {
        if (auto found = FindFaceFile(*system, *face, bold, italic)) {
            return found;
        }
    } else if (auto added = detail::FindFaceByFamily(faceName, bold, italic)) {
        return added;
    } else if (auto file = FindInFontFolders(*system, EndsWithTtf(faceName) ? std::wstring(faceName)
                                                                              : std::wstring(faceName) + L".ttf")) {
        return file;
    }
    // This fallback itself finds nothing when Arial's files are absent too.
    return FindFaceFile(*system, kArial, bold, italic);
}

std::uint64_t FontsChangeCount()
{
    // The turn is advanced first, so files dropped in the last turn count as an earlier turn's
    // drops and RefreshFonts can recheck them.
    detail::NextFontTurn(); // a label is a turn of its own, as a paint is
    const std::uint64_t changes = detail::RefreshFonts();
    static std::mutex mutex;
    static std::shared_ptr<const fs::path> folder;
    static std::uint64_t folders = 0;
    std::lock_guard lock(mutex);
    // Folders are compared by pointer: each new folder object adds one to folders, even when it
    // names the same path.
    if (std::shared_ptr<const fs::path> now = wince::CurrentDeviceFolder(); now != folder) {
        folder = std::move(now);
        ++folders;
    }
    return changes + folders + detail::FontSetGeneration();
}

namespace detail {

std::uint64_t RefreshFonts()
{
    // Asked at every font made: no lock while the count stands.
    static std::atomic<std::uint64_t> refreshedAt{~std::uint64_t{0}};
    const std::uint64_t changes = FontChangeCount();
    // The exchange lets only the caller that first sees a new count do the refresh. The start
    // value of all ones makes the first call refresh, unless the count equals it.
    if (refreshedAt.exchange(changes) != changes) {
        CurrentSystemFontFolders(); // listed again when a folder changed
        RecheckUnreadableFontFiles();
    }
    return changes;
}

std::vector<KnownFace> KnownSystemFaces(const SystemFontFolders& folders)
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
            // No readability check is made here: a file dropped as unreadable is still listed, and
            // a face with no file present is still pushed, with an empty list.
            if (const SystemFontFile* file = folders.Find(fileName)) {
                known.files.push_back({file->path, style.bold, style.italic});
            }
        }
        faces.push_back(std::move(known));
    }
    return faces;
}

} // namespace detail

} // namespace mfc

