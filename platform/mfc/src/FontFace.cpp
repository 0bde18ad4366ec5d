#include "FontFace.h"

#include "FontCatalog.h"
#include "FontChanges.h"
#include "FontLookup.h"
#include "mfc/FontFileFace.h"
#include "wince/DeviceFolder.h"
#include "wince/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <string>

namespace mfc {

namespace {

constexpr int kDefaultEmHeight = 12;
constexpr int kLargestEm = 1024;

// One library for the process; it is never closed, as faces held by static
// objects may outlive any other static.
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    return library;
}

// A face is cached under what was asked for: file, LOGFONT height and width,
// and style.
struct FaceKey {
    std::string path;
    long height;
    long width;
    bool bold;
    bool italic;
    bool operator==(const FaceKey&) const = default;
};

struct FaceKeyHash {
    size_t operator()(const FaceKey& k) const
    {
        size_t h = std::hash<std::string>{}(k.path);
        for (long v : {k.height, k.width, long(k.bold), long(k.italic)}) h = h * 31 + std::hash<long>{}(v);
        return h;
    }
};

// Never destroyed, as the library: the faces end with the process, which
// frees their memory and mappings at once rather than a face at a time.
std::unordered_map<FaceKey, std::shared_ptr<FontFace>, FaceKeyHash>& FaceCache()
{
    static auto& cache = *new std::unordered_map<FaceKey, std::shared_ptr<FontFace>, FaceKeyHash>;
    return cache;
}

// The installed fonts and the device folder as they are now: a face name
// stands for the same file while they stay as they were. The folder is told
// by its object (a new one for each folder set), which spares a copy of its
// path at every font made.
struct FontSetState {
    std::uint64_t generation = 0;
    std::shared_ptr<const std::filesystem::path> deviceFolder;

    static FontSetState Now() { return {detail::FontSetGeneration(), wince::CurrentDeviceFolder()}; }
    bool operator==(const FontSetState&) const = default;
};

// The face last made for what a LOGFONT asks (its face name in place of the
// file): the many fonts made alike (one for each menu node) look no file up
// again.
struct MadeFace {
    FontSetState state;
    std::shared_ptr<FontFace> face;
};

std::unordered_map<FaceKey, MadeFace, FaceKeyHash>& MadeFaces()
{
    static auto& made = *new std::unordered_map<FaceKey, MadeFace, FaceKeyHash>;
    return made;
}

// The file last found for a face name in a style (a FaceKey of no size): the
// sizes of a face look its file up once.
struct FoundFile {
    FontSetState state;
    std::filesystem::path file;
};

std::unordered_map<FaceKey, FoundFile, FaceKeyHash>& FoundFiles()
{
    static auto& found = *new std::unordered_map<FaceKey, FoundFile, FaceKeyHash>;
    return found;
}

int Scale(long units, long pixels, long unitsPerEm)
{
    return static_cast<int>(std::lround(static_cast<double>(units) * pixels / unitsPerEm));
}

// The face's own ascent and descent in font units: the Windows metrics of its
// OS/2 table when it has them.
std::pair<long, long> CellUnits(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) return {os2->usWinAscent, os2->usWinDescent};
    return {face->ascender, -face->descender};
}

long AverageWidthUnits(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->xAvgCharWidth > 0) return os2->xAvgCharWidth;
    return face->max_advance_width / 2;
}

// How far the glyph in the slot moves the pen, in whole pixels.
int AdvanceOf(FT_GlyphSlot slot)
{
    return static_cast<int>((slot->advance.x + 32) >> 6);
}

} // namespace

// The sizes of a file share its face, each with a size of its own, which is
// made the face's active size before each glyph is loaded into the face's
// slot.
struct FontFace::Impl {
    std::shared_ptr<FT_FaceRec_> file;
    std::filesystem::path path;
    FontFileVersion version; // of the file as the face reads it
    FT_Size size = nullptr;
    bool emboldens = false;
    bool slants = false;
    // When the face was last found to read its file as it is: in that turn
    // of the message loop, with the font watch at that count.
    std::uint64_t checkedTurn = 0;
    std::uint64_t checkedChanges = 0;
    ~Impl()
    {
        if (size) FT_Done_Size(size);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl, int cellHeight) : m_impl(std::move(impl))
{
    FT_Face face = m_impl->file.get();
    const long upem = face->units_per_EM;
    const auto [ascent, descent] = CellUnits(face);
    const long em = m_impl->size->metrics.y_ppem;
    const long emX = m_impl->size->metrics.x_ppem;
    m_metrics.ascent = Scale(ascent, em, upem);
    m_metrics.descent = cellHeight > 0 ? std::max(0, cellHeight - m_metrics.ascent) : Scale(descent, em, upem);
    m_metrics.emHeight = static_cast<int>(em);
    m_metrics.aveCharWidth = std::max(1, Scale(AverageWidthUnits(face), emX, upem));
    m_metrics.maxCharWidth = std::max(1, Scale(face->max_advance_width, emX, upem));
    m_metrics.underlinePosition = std::max(1, Scale(-face->underline_position, em, upem));
    m_metrics.underlineThickness = std::max(1, Scale(face->underline_thickness, em, upem));
}

FontFace::~FontFace() = default;

bool FontFace::IsCurrent()
{
    Impl& impl = *m_impl;
    const std::uint64_t turn = detail::FontTurn();
    if (impl.checkedTurn == turn) return true;
    const std::uint64_t changes = detail::RefreshFonts();
    if (changes != impl.checkedChanges) {
        if (CurrentFontFileVersion(impl.path) != impl.version) return false;
        impl.checkedChanges = changes;
    }
    impl.checkedTurn = turn;
    return true;
}

bool FontFace::LoadStyled(char32_t ch)
{
    FT_Face face = m_impl->file.get();
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (index == 0 && ch < 0x20) return false; // a control character the font does not draw
    if (FT_Activate_Size(m_impl->size) != 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return false;
    if (m_impl->emboldens) FT_GlyphSlot_Embolden(face->glyph);
    if (m_impl->slants) FT_GlyphSlot_Oblique(face->glyph);
    return true;
}

const Glyph& FontFace::GlyphOf(char32_t ch)
{
    if (auto found = m_glyphs.find(ch); found != m_glyphs.end()) return found->second;
    Glyph& glyph = m_glyphs[ch];
    m_advances.erase(ch);
    if (!LoadStyled(ch)) return glyph;
    FT_GlyphSlot slot = m_impl->file->glyph;
    glyph.advance = AdvanceOf(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.pitch = (glyph.width + 7) / 8;
    glyph.bits.resize(static_cast<size_t>(glyph.pitch) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::copy(row, row + glyph.pitch, glyph.bits.begin() + static_cast<std::ptrdiff_t>(y) * glyph.pitch);
    }
    return glyph;
}

int FontFace::Advance(char32_t ch)
{
    if (auto drawn = m_glyphs.find(ch); drawn != m_glyphs.end()) return drawn->second.advance;
    if (auto measured = m_advances.find(ch); measured != m_advances.end()) return measured->second;
    const int advance = LoadStyled(ch) ? AdvanceOf(m_impl->file->glyph) : 0;
    m_advances.emplace(ch, advance);
    return advance;
}

const std::filesystem::path& FontFace::File() const
{
    return m_impl->path;
}

const FontFileVersion& FontFace::FileVersion() const
{
    return m_impl->version;
}

namespace {

// The file that a face name stands for now in a style.
std::optional<std::filesystem::path> FontFileOf(const std::string& faceName, const LOGFONTW& logFont, bool bold,
                                                bool italic)
{
    const FaceKey key{faceName, 0, 0, bold, italic};
    auto& found = FoundFiles();
    if (auto known = found.find(key); known != found.end() && known->second.state == FontSetState::Now()) {
        return known->second.file;
    }
    std::optional<std::filesystem::path> file = LookUpFontFile(logFont.lfFaceName, bold, italic);
    // The state taken after the lookup, which may have listed the font folders anew.
    if (file) found[key] = {FontSetState::Now(), *file};
    return file;
}

// A new version of a file is read: the faces kept of the versions before
// go, so that no more than one version of a file is held for faces not in
// use (a font still selected lets its version go at its next paint).
void ForgetOtherVersions(const std::filesystem::path& file, const FontFileVersion& version)
{
    const auto other = [&](const std::shared_ptr<FontFace>& face) {
        return face->File() == file && face->FileVersion() != version;
    };
    std::erase_if(FaceCache(), [&](const auto& cached) { return other(cached.second); });
    std::erase_if(MadeFaces(), [&](const auto& made) { return other(made.second.face); });
}

// The face of the file at the size and in the style the LOGFONT asks for.
std::shared_ptr<FontFace> OpenFaceOfFile(const std::filesystem::path& file, const LOGFONTW& logFont, bool bold,
                                         bool italic)
{
    FT_Library library = Library();
    if (!library) return nullptr;
    const FaceKey key{file.string(), logFont.lfHeight, logFont.lfWidth, bold, italic};
    auto& cache = FaceCache();
    if (auto found = cache.find(key); found != cache.end() && found->second->IsCurrent()) return found->second;

    auto impl = std::make_unique<FontFace::Impl>();
    SharedFontFile shared = SharedFontFace(library, file);
    if (!shared.face) return nullptr;
    impl->file = std::move(shared.face);
    impl->path = file;
    impl->version = shared.version;
    impl->checkedTurn = detail::FontTurn();
    impl->checkedChanges = detail::RefreshFonts();
    FT_Face face = impl->file.get();
    if (FT_New_Size(face, &impl->size) != 0 || FT_Activate_Size(impl->size) != 0) return nullptr;
    // A style the file does not have is made up.
    impl->emboldens = bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    impl->slants = italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);

    // A negative height is the em height, a positive one the whole cell.
    const long upem = face->units_per_EM;
    int emHeight = kDefaultEmHeight;
    if (logFont.lfHeight < 0) {
        emHeight = -logFont.lfHeight;
    } else if (logFont.lfHeight > 0) {
        const auto [ascent, descent] = CellUnits(face);
        emHeight = std::max(1, Scale(logFont.lfHeight, upem, ascent + descent));
    }
    // A width asks for that average character width.
    int emWidth = 0;
    if (logFont.lfWidth > 0) emWidth = std::max(1, Scale(logFont.lfWidth, upem, AverageWidthUnits(face)));
    // Sizes beyond any screen are cut back rather than rendered.
    emHeight = std::min(emHeight, kLargestEm);
    emWidth = std::min(emWidth, kLargestEm);
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(emWidth), static_cast<FT_UInt>(emHeight)) != 0) return nullptr;

    const int cellHeight = logFont.lfHeight > 0 ? std::min<int>(logFont.lfHeight, 2 * kLargestEm) : 0;
    auto fontFace = std::make_shared<FontFace>(std::move(impl), cellHeight);
    ForgetOtherVersions(file, shared.version);
    cache.insert_or_assign(key, fontFace);
    return fontFace;
}

} // namespace

std::shared_ptr<FontFace> OpenFontFace(const LOGFONTW& logFont)
{
    const bool bold = logFont.lfWeight >= FW_SEMIBOLD;
    const bool italic = logFont.lfItalic != 0;
    const std::string faceName =
        wince::ToUtf8(std::wstring_view(logFont.lfFaceName, wcsnlen(logFont.lfFaceName, LF_FACESIZE)));
    const FaceKey asked{faceName, logFont.lfHeight, logFont.lfWidth, bold, italic};
    detail::RefreshFonts();
    auto& made = MadeFaces();
    if (auto found = made.find(asked); found != made.end() && found->second.state == FontSetState::Now() &&
                                       found->second.face->IsCurrent()) {
        return found->second.face;
    }
    // A file dropped as unreadable changes the font set, so the file is
    // looked up anew past it.
    std::shared_ptr<FontFace> face =
        OpenLookedUpFace([&](bool) { return FontFileOf(faceName, logFont, bold, italic); },
                         [&](const std::filesystem::path& file) { return OpenFaceOfFile(file, logFont, bold, italic); });
    if (face) made[asked] = {FontSetState::Now(), face};
    return face;
}

} // namespace mfc
