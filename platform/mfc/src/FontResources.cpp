// Font files added at run time and the enumeration of the installed faces.
// A font file's family, style and character sets are read from its tables
// (FontFileInfo.h), and FreeType is seen to draw from it (DrawableFace.h),
// once for each version of the file; the system faces are made again only
// when their folders changed.
#include "mfc/FontResources.h"

#include "DrawableFace.h"
#include "FontCatalog.h"
#include "FontChanges.h"
#include "FontFileBytes.h"
#include "FontFileInfo.h"
#include "mfc/FontFileFace.h"
#include "wince/DeviceFolder.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using mfc::detail::FaceFile;
using mfc::detail::FontFileBytes;

struct FontInfo {
    std::wstring family;
    bool bold = false;
    bool italic = false;
    std::vector<BYTE> charsets; // in the order of the code-page bits
    int faces = 0;
};

// The character sets of the code-page bits of a font's OS/2 table, with the
// names Windows gives their scripts.
struct CodePage {
    int bit;
    BYTE charset;
    const wchar_t* script;
};
constexpr CodePage kCodePages[] = {
    {0, ANSI_CHARSET, L"Western"},          {1, EASTEUROPE_CHARSET, L"Central European"},
    {2, RUSSIAN_CHARSET, L"Cyrillic"},      {3, GREEK_CHARSET, L"Greek"},
    {4, TURKISH_CHARSET, L"Turkish"},       {5, HEBREW_CHARSET, L"Hebrew"},
    {6, ARABIC_CHARSET, L"Arabic"},         {7, BALTIC_CHARSET, L"Baltic"},
    {8, VIETNAMESE_CHARSET, L"Vietnamese"}, {16, THAI_CHARSET, L"Thai"},
    {17, SHIFTJIS_CHARSET, L"Japanese"},    {18, GB2312_CHARSET, L"CHINESE_GB2312"},
    {19, HANGUL_CHARSET, L"Hangul"},        {20, CHINESEBIG5_CHARSET, L"CHINESE_BIG5"},
    {21, JOHAB_CHARSET, L"Johab"},          {29, MAC_CHARSET, L"Mac"},
    {30, OEM_CHARSET, L"OEM/DOS"},          {31, SYMBOL_CHARSET, L"Symbol"},
};

const wchar_t* ScriptOf(BYTE charset)
{
    for (const CodePage& page : kCodePages) {
        if (page.charset == charset) return page.script;
    }
    return L"";
}

std::vector<BYTE> CharsetsOf(const std::optional<std::uint32_t>& codePages)
{
    std::vector<BYTE> charsets;
    for (const CodePage& page : kCodePages) {
        if (codePages && (*codePages & (1ul << page.bit))) charsets.push_back(page.charset);
    }
    if (charsets.empty()) charsets.push_back(ANSI_CHARSET); // a font that does not say
    return charsets;
}

// Whether FreeType draws from the file (DrawableFace.h), with a library of
// the registrations' own, which the fonts' lock keeps to one thread.
bool Draws(const std::shared_ptr<FontFileBytes>& file, std::string& why)
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    if (!library) return true; // nothing draws, nor is anything checked
    FT_Face face = mfc::detail::OpenDrawableFace(library, file, why);
    if (face) FT_Done_Face(face);
    return face != nullptr;
}

// What the file says of its first face, read from its tables, once FreeType
// draws from it; none, with a line in devices.log saying why, when a file
// stands there that holds no usable font, or could not be read now
// (readFailed: the error may pass).
std::optional<FontInfo> ReadFontInfo(const fs::path& path, const FontFileBytes::Opening& opening, bool& readFailed)
{
    std::string why = opening.why;
    readFailed = opening.readFailed;
    std::optional<mfc::detail::FontFileInfo> info;
    if (opening.file) {
        opening.file->Watch(); // a file written over is read again
        info = mfc::detail::ReadFontFileInfo(*opening.file, why);
        if (info && !Draws(opening.file, why)) info.reset();
        if (!info && opening.file->ReadError() != 0) {
            readFailed = true;
            why = std::strerror(opening.file->ReadError());
        }
    }
    if (!info) {
        if (!why.empty()) mfc::TellUnreadableFontFile(path, why, readFailed);
        return std::nullopt;
    }
    mfc::TellReadableFontFile(path);
    return FontInfo{std::move(info->family), info->bold, info->italic, CharsetsOf(info->codePages), info->faces};
}

// A face with its style files and character sets, as it is enumerated.
struct Face {
    std::wstring name;
    std::vector<FaceFile> files;
    std::vector<BYTE> charsets;
};

struct Fonts {
    std::mutex mutex;
    // What each version of a font file holds, by path.
    struct KnownInfo {
        std::optional<mfc::FontFileVersion> version;
        std::optional<FontInfo> info;
        std::optional<std::uint64_t> checkedAt; // the font watch's count then
    };
    std::map<fs::path, KnownInfo> infos;
    // How often a file could not be read (EIO): what was made of the files
    // then is made again at the next look-up, which reads it again.
    std::uint64_t failedReads = 0;
    // Added files in the order they were added, with how often.
    std::vector<std::pair<fs::path, int>> added;
    // How often a file was added or removed; read without the lock at every
    // font made.
    std::atomic<std::uint64_t> changes{0};
    // The faces of the system font folders as last listed.
    std::shared_ptr<const mfc::detail::SystemFontFolders> systemFolders;
    std::shared_ptr<const std::vector<Face>> systemFaces = std::make_shared<const std::vector<Face>>();
    // The installed faces last made, without and with the system files, and
    // what they were made of.
    struct Installed {
        std::uint64_t changes = 0;
        std::uint64_t watch = 0;
        std::shared_ptr<const mfc::detail::SystemFontFolders> folders;
        std::shared_ptr<const std::vector<Face>> faces;
    };
    Installed installed[2];
};

Fonts& TheFonts()
{
    static Fonts fonts;
    return fonts;
}

// Runs with the fonts locked: read again for another version of the file,
// looked at only once the font watch saw a change (an enumeration asks for
// every file once for each character set).
const std::optional<FontInfo>& InfoOf(Fonts& fonts, const fs::path& path)
{
    Fonts::KnownInfo& known = fonts.infos[path];
    const std::uint64_t changes = mfc::detail::FontChangeCount();
    if (known.checkedAt == changes) return known.info;
    known.checkedAt = changes;
    const FontFileBytes::Opening opening = FontFileBytes::Open(path);
    if (opening.version != known.version) {
        known.version = opening.version;
        bool readFailed = false;
        known.info = ReadFontInfo(path, opening, readFailed);
        if (readFailed) {
            known.version.reset();
            known.checkedAt.reset();
            ++fonts.failedReads;
        }
    }
    return known.info;
}

void Merge(std::vector<Face>& faces, const std::wstring& name, const FaceFile& file, const std::vector<BYTE>& charsets)
{
    auto face = std::find_if(faces.begin(), faces.end(), [&](const Face& f) { return wince::EqualNoCase(f.name, name); });
    if (face == faces.end()) {
        faces.push_back({name, {}, charsets});
        face = std::prev(faces.end());
    }
    const bool known = std::any_of(face->files.begin(), face->files.end(),
                                   [&](const FaceFile& f) { return f.bold == file.bold && f.italic == file.italic; });
    if (!known) face->files.push_back(file);
}

// Runs with the fonts locked: the faces the code names, then those of the
// other files, another name of a known face's file aside.
std::vector<Face> SystemFaces(Fonts& fonts, const mfc::detail::SystemFontFolders& folders)
{
    std::vector<Face> faces;
    std::vector<const mfc::detail::SystemFontFile*> knownFiles;
    for (const auto& known : mfc::detail::KnownSystemFaces(folders)) {
        if (known.files.empty()) continue;
        const auto& info = InfoOf(fonts, known.files.front().path);
        faces.push_back({known.name, known.files, info ? info->charsets : std::vector<BYTE>{ANSI_CHARSET}});
        for (const FaceFile& file : known.files) knownFiles.push_back(folders.At(file.path));
    }
    for (const mfc::detail::SystemFontFile* file : folders.UsableFiles()) {
        const bool known = std::any_of(knownFiles.begin(), knownFiles.end(),
                                       [&](const auto* k) { return k && k->SameFileAs(*file); });
        if (known) continue;
        if (const auto& info = InfoOf(fonts, file->path)) {
            Merge(faces, info->family, {file->path, info->bold, info->italic}, info->charsets);
        }
    }
    return faces;
}

// Runs with the fonts locked: the system faces, then the added ones. The
// list is made again only when a font was added or removed, the system font
// folders or a font file changed since (an enumeration asks for it once for
// each character set, and hundreds of added fonts would be merged again each
// time); it is never changed, only replaced, so it may be read after the
// lock is let go.
std::shared_ptr<const std::vector<Face>> InstalledFaces(Fonts& fonts, bool withSystemFiles)
{
    std::shared_ptr<const mfc::detail::SystemFontFolders> folders;
    if (withSystemFiles) {
        folders = mfc::detail::CurrentSystemFontFolders();
        if (folders != fonts.systemFolders) {
            const std::uint64_t failedBefore = fonts.failedReads;
            fonts.systemFaces = std::make_shared<const std::vector<Face>>(SystemFaces(fonts, *folders));
            fonts.systemFolders = fonts.failedReads == failedBefore ? folders : nullptr;
        }
        if (fonts.added.empty()) return fonts.systemFaces;
    }
    Fonts::Installed& made = fonts.installed[withSystemFiles ? 1 : 0];
    const Fonts::Installed now{fonts.changes.load(), mfc::detail::FontChangeCount(), folders, nullptr};
    if (made.faces && made.changes == now.changes && made.watch == now.watch && made.folders == now.folders) {
        return made.faces;
    }
    const std::uint64_t failedBefore = fonts.failedReads;
    std::vector<Face> faces = withSystemFiles ? *fonts.systemFaces : std::vector<Face>{};
    for (const auto& [path, count] : fonts.added) {
        if (const auto& info = InfoOf(fonts, path)) Merge(faces, info->family, {path, info->bold, info->italic}, info->charsets);
    }
    auto list = std::make_shared<const std::vector<Face>>(std::move(faces));
    if (fonts.failedReads == failedBefore) {
        made = now;
        made.faces = list;
    }
    return list;
}

const wchar_t* StyleName(const FaceFile& file)
{
    return file.bold && file.italic ? L"Bold Italic" : file.bold ? L"Bold" : file.italic ? L"Italic" : L"Regular";
}

template <size_t N>
void CopyName(WCHAR (&target)[N], std::wstring_view text)
{
    const size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), length, target);
    target[length] = L'\0';
}

ENUMLOGFONTEXW EntryOf(const Face& face, const FaceFile& file, BYTE charset)
{
    ENUMLOGFONTEXW entry;
    LOGFONTW& font = entry.elfLogFont;
    font.lfHeight = 16;
    font.lfWeight = file.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = file.italic ? 1 : 0;
    font.lfCharSet = charset;
    CopyName(font.lfFaceName, face.name);
    const std::wstring style = StyleName(file);
    CopyName(entry.elfFullName, style == L"Regular" ? face.name : face.name + L" " + style);
    CopyName(entry.elfStyle, style);
    CopyName(entry.elfScript, ScriptOf(charset));
    return entry;
}

TEXTMETRICW MetricsOf(const ENUMLOGFONTEXW& entry)
{
    TEXTMETRICW metrics;
    metrics.tmHeight = entry.elfLogFont.lfHeight;
    metrics.tmWeight = entry.elfLogFont.lfWeight;
    metrics.tmItalic = entry.elfLogFont.lfItalic;
    metrics.tmCharSet = entry.elfLogFont.lfCharSet;
    return metrics;
}

std::optional<fs::path> FontPath(LPCWSTR file)
{
    if (!file) return std::nullopt;
    auto path = wince::MapCePath(file);
    if (!path || !wince::IsRegularFile(*path)) return std::nullopt;
    return path;
}

} // namespace

namespace mfc::detail {

std::optional<fs::path> FindFaceByFamily(std::wstring_view name, bool bold, bool italic)
{
    Fonts& fonts = TheFonts();
    std::lock_guard lock(fonts.mutex);
    for (const bool withSystemFiles : {false, true}) {
        const auto faces = InstalledFaces(fonts, withSystemFiles);
        for (const Face& face : *faces) {
            if (!wince::EqualNoCase(face.name, name)) continue;
            // A file dropped since it was listed is passed by, as if missing.
            std::vector<const FaceFile*> files;
            for (const FaceFile& file : face.files) {
                if (!mfc::IsUnreadableFontFile(file.path)) files.push_back(&file);
            }
            if (files.empty()) continue;
            const auto exact = std::find_if(files.begin(), files.end(),
                                            [&](const FaceFile* f) { return f->bold == bold && f->italic == italic; });
            const auto regular =
                std::find_if(files.begin(), files.end(), [](const FaceFile* f) { return !f->bold && !f->italic; });
            return (exact != files.end() ? *exact : regular != files.end() ? *regular : files.front())->path;
        }
    }
    return std::nullopt;
}

std::uint64_t FontSetGeneration()
{
    // Counts that only grow: their sum moves whenever one of them does.
    return TheFonts().changes.load() + SystemFontFolderChanges() + mfc::UnreadableFontFilesCount();
}

} // namespace mfc::detail

int AddFontResource(LPCWSTR file)
{
    const auto path = FontPath(file);
    if (!path) return 0;
    Fonts& fonts = TheFonts();
    std::lock_guard lock(fonts.mutex);
    const auto& info = InfoOf(fonts, *path);
    if (!info) return 0;
    const auto added = std::find_if(fonts.added.begin(), fonts.added.end(), [&](const auto& a) { return a.first == *path; });
    if (added != fonts.added.end()) {
        ++added->second;
    } else {
        fonts.added.emplace_back(*path, 1);
    }
    ++fonts.changes;
    return std::max(info->faces, 1);
}

BOOL RemoveFontResource(LPCWSTR file)
{
    const auto path = file ? wince::MapCePath(file) : std::nullopt;
    if (!path) return FALSE;
    Fonts& fonts = TheFonts();
    std::lock_guard lock(fonts.mutex);
    const auto added = std::find_if(fonts.added.begin(), fonts.added.end(), [&](const auto& a) { return a.first == *path; });
    if (added == fonts.added.end()) return FALSE;
    if (--added->second == 0) fonts.added.erase(added);
    ++fonts.changes;
    return TRUE;
}

int EnumFontFamiliesEx(HDC, LOGFONTW* font, FONTENUMPROCW proc, LPARAM param, DWORD)
{
    if (!font || !proc) return 0;
    std::shared_ptr<const std::vector<Face>> faces;
    {
        Fonts& fonts = TheFonts();
        std::lock_guard lock(fonts.mutex);
        faces = InstalledFaces(fonts, true);
    }
    const std::wstring_view wanted(font->lfFaceName, wcsnlen(font->lfFaceName, LF_FACESIZE));
    int result = 0;
    for (const Face& face : *faces) {
        if (!wanted.empty() && !wince::EqualNoCase(face.name, wanted)) continue;
        std::vector<BYTE> charsets;
        if (font->lfCharSet == DEFAULT_CHARSET) {
            charsets = face.charsets;
        } else if (std::find(face.charsets.begin(), face.charsets.end(), font->lfCharSet) != face.charsets.end()) {
            charsets = {font->lfCharSet};
        }
        // Every face once, by its first (regular) style, unless a face is named.
        const size_t styles = wanted.empty() ? 1 : face.files.size();
        for (const BYTE charset : charsets) {
            for (size_t i = 0; i < styles; ++i) {
                const ENUMLOGFONTEXW entry = EntryOf(face, face.files[i], charset);
                const TEXTMETRICW metrics = MetricsOf(entry);
                result = proc(&entry.elfLogFont, &metrics, TRUETYPE_FONTTYPE, param);
                if (result == 0) return 0;
            }
        }
    }
    return result;
}
