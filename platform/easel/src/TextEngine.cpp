/*
 * Draws text through FreeType as one-bit glyphs. Select finds the font file for a style, opens or
 * reuses its face and sets the size and any synthetic bold or slant; GlyphOf, Advance, Layout and
 * DrawLine all work on that face, so each needs a Select that returned true. Three caches stand
 * behind this: font files by face name and style, open faces by path and version, and rendered
 * glyphs keyed by face pointer, size, synthesis and character. BeginLabel starts each label, and
 * FontChangedWhileDrawn then tells whether any file drawn from has changed since.
 */
#include "TextEngine.h"

#include "easel/FontFinder.h"
#include "easel/Log.h"
#include "mfc/FontFileFace.h"
#include "mfc/FontFiles.h"
#include "Paint.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace easel {

namespace {

// Reaching either cap empties the whole cache rather than one entry.
constexpr size_t kMaxCachedGlyphs = 4096;
constexpr size_t kMaxOpenFaces = 16;

} // namespace

struct TextEngine::Face {
    std::shared_ptr<FT_FaceRec_> face;
    std::filesystem::path path;
    mfc::FontFileVersion version;
};

TextEngine::TextEngine()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        m_library = library;
    } else {
        Log(L"The font engine did not start: no text will be drawn");
    }
}

TextEngine::~TextEngine()
{
    m_glyphs.clear();
    m_faces.clear();
    if (m_library) {
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
    }
}

void TextEngine::BeginLabel(bool firstOfJob)
{
    const std::uint64_t fonts = mfc::FontsChangeCount();
    // File lookups are dropped at each job and whenever the fonts change count has moved, so a
    // file found afresh replaces a cached one.
    if (firstOfJob || fonts != m_fontsSeen) {
        m_fontFiles.clear();
        m_fontsSeen = fonts;
    }
    // Glyphs that failed to load were cached empty; dropping the cache after a failure lets the
    // next label try them again.
    if (m_glyphFailed) {
        m_glyphs.clear();
        m_glyphFailed = false;
    }
    m_drawnFrom.clear();
}

bool TextEngine::FontChangedWhileDrawn() const
{
    return std::any_of(m_drawnFrom.begin(), m_drawnFrom.end(), [](const FontFile& file) {
        // A file that no longer has a current version also differs from the recorded one, so it
        // counts as changed.
        return mfc::CurrentFontFileVersion(file.path) != file.version;
    });
}

TextEngine::Face* TextEngine::OpenFace(FontFile& file)
{
    auto it = m_faces.find(file.path);
    if (it != m_faces.end() && it->second->version == file.version) {
        return it->second.get();
    }
    if (it != m_faces.end()) {
        m_faces.erase(it);
        m_glyphs.clear(); // among them those of the version that went
    } else if (m_faces.size() >= kMaxOpenFaces) {
        m_glyphs.clear();
        m_faces.clear();
    }
    mfc::SharedFontFile shared = mfc::SharedFontFace(static_cast<FT_Library>(m_library), file.path);
    if (!shared.face) {
        return nullptr;
    }
    // file refers into the lookup cache, so its version now matches the face that was actually
    // opened.
    file.version = shared.version;
    auto face = std::make_unique<Face>(Face{std::move(shared.face), file.path, shared.version});
    return m_faces.insert_or_assign(file.path, std::move(face)).first->second.get();
}

TextEngine::FaceStyle TextEngine::StyleOf(const LOGFONTW& font)
{
    // Every weight from FW_SEMIBOLD up counts as bold, so those weights share one lookup.
    return {std::wstring(font.lfFaceName), font.lfWeight >= FW_SEMIBOLD, font.lfItalic != 0};
}

std::optional<FontFile>& TextEngine::LookUp(const LOGFONTW& font)
{
    auto known = m_fontFiles.find(StyleOf(font));
    // A failed search is cached as an empty entry too, so a missing face is not searched for again
    // until its lookup is dropped.
    if (known == m_fontFiles.end()) {
        std::optional<FontFile> file;
        if (std::optional<std::filesystem::path> path = FindFontFile(font)) {
            if (const std::optional<mfc::FontFileVersion> version = mfc::CurrentFontFileVersion(*path)) {
                file = FontFile{std::move(*path), *version};
            }
        }
        known = m_fontFiles.emplace(StyleOf(font), std::move(file)).first;
    }
    return known->second;
}

const std::optional<FontFile>& TextEngine::FontFileOf(const LOGFONTW& font)
{
    return LookUp(font);
}

TextEngine::Face* TextEngine::OpenFaceOf(const LOGFONTW& font)
{
    // The lookup callback drops the cached entry before searching again; the open callback ignores
    // the path it is given and opens the entry that LookUp holds for this style.
    return mfc::OpenLookedUpFace(
        [&](bool again) -> std::optional<std::filesystem::path> {
            if (again) {
                m_fontFiles.erase(StyleOf(font)); // the file found last was dropped
            }
            const std::optional<FontFile>& file = LookUp(font);
            return file ? std::optional(file->path) : std::nullopt;
        },
        [&](const std::filesystem::path&) { return OpenFace(*LookUp(font)); });
}

bool TextEngine::Select(const TextStyle& style)
{
    // Cleared first so that a failed Select leaves no face of the previous style behind.
    m_face = nullptr;
    if (!m_library) {
        return false;
    }
    const std::wstring faceName = style.font.lfFaceName;
    Face* face = OpenFaceOf(style.font);
    if (!face) {
        if (!m_missingFacesLogged[faceName]) {
            m_missingFacesLogged[faceName] = true;
            Log(L"No font file for the face \"" + faceName + L"\": its texts are not drawn");
        }
        return false;
    }
    m_face = face;
    const auto drawnFrom = std::find_if(m_drawnFrom.begin(), m_drawnFrom.end(),
                                        [&](const FontFile& file) { return file.path == face->path; });
    // Each file is recorded once per label, with the version of the face that was opened.
    if (drawnFrom == m_drawnFrom.end()) {
        m_drawnFrom.push_back({face->path, face->version});
    }
    FT_Face ftFace = face->face.get();
    m_pixelSize = static_cast<int>(std::lround(std::clamp(style.pixelSize, 1.0, 4000.0)));
    FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(m_pixelSize));
    // Bold and italic are drawn from the regular file when the file found
    // has no such style of its own.
    m_emboldenGlyphs = style.font.lfWeight >= FW_SEMIBOLD && !(ftFace->style_flags & FT_STYLE_FLAG_BOLD);
    m_slantGlyphs = style.font.lfItalic && !(ftFace->style_flags & FT_STYLE_FLAG_ITALIC);
    m_underline = style.font.lfUnderline != 0;
    return true;
}

// Renders a character in the selected face and caches it; a glyph that fails to load is cached
// with no bitmap and no advance. The reference returned lasts only until the next call, which may
// empty the cache.
const TextEngine::Glyph& TextEngine::GlyphOf(wchar_t ch)
{
    const auto key = std::make_tuple(m_face, m_pixelSize, int(m_emboldenGlyphs), int(m_slantGlyphs), ch);
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) {
        return it->second;
    }
    if (m_glyphs.size() >= kMaxCachedGlyphs) {
        m_glyphs.clear();
    }
    Glyph glyph;
    FT_Face face = m_face->face.get();
    // A 16.16 matrix in which 0x3000 is 0.1875, so each dot moves right by 0.1875 of its height
    // above the baseline.
    FT_Matrix shear{0x10000, 0x3000, 0, 0x10000};
    FT_Set_Transform(face, m_slantGlyphs ? &shear : nullptr, nullptr);
    const FT_Error error = FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO);
    m_glyphFailed = m_glyphFailed || error != 0;
    if (error == 0) {
        if (m_emboldenGlyphs && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            // Strength is in 26.6 units, a twenty-fourth of the size but at least one dot: 48 px
            // gives 128, two dots, and the advance below grows by the same two dots.
            FT_Outline_Embolden(&face->glyph->outline, std::max<FT_Pos>(64, m_pixelSize * 64 / 24));
        }
        glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6) +
                        (m_emboldenGlyphs ? std::max(1, m_pixelSize / 24) : 0);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            glyph.left = face->glyph->bitmap_left;
            glyph.top = face->glyph->bitmap_top;
            // The mono bitmap packs rows high bit first as Raster does, so rows are copied byte
            // for byte, one at a time because the pitch may differ from the stride.
            glyph.bitmap.Reset(static_cast<int>(bm.width), static_cast<int>(bm.rows));
            for (unsigned y = 0; y < bm.rows; ++y) {
                const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
                std::copy(row, row + glyph.bitmap.Stride(), glyph.bitmap.Row(static_cast<int>(y)));
            }
        }
    }
    FT_Set_Transform(face, nullptr, nullptr);
    return m_glyphs.emplace(key, std::move(glyph)).first->second;
}

int TextEngine::Advance(std::wstring_view text)
{
    int width = 0;
    for (wchar_t ch : text) {
        width += GlyphOf(ch).advance;
    }
    return width;
}

size_t TextEngine::WithinReach(std::wstring_view text, int reach)
{
    // Each character takes a dot at least, so that no run of characters
    // without width holds the cut back.
    long long pen = 0;
    size_t count = 0;
    while (count < text.size()) {
        // For reach 10 and advances 4, 4 and 4 the pen goes 4, 8, 12, so two characters fit.
        pen += std::max(1, GlyphOf(text[count]).advance);
        if (pen > reach) {
            break;
        }
        ++count;
    }
    return count;
}

TextBlock TextEngine::Layout(std::wstring_view text, int wrapWidth, int reach)
{
    TextBlock block;
    const FT_Size_Metrics& metrics = m_face->face->size->metrics;
    block.ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    block.descent = static_cast<int>((-metrics.descender + 63) >> 6);
    // Lines set solid, one em apart, as a label printer sets them: at the
    // font's own line height (some 1.15 em) a label full of lines runs off
    // its end.
    block.lineHeight = std::max(1, static_cast<int>(metrics.y_ppem));
    // The lines that end within reach; the first whatever its height.
    const int belowFirst = reach - block.ascent - block.descent;
    // The first line takes ascent plus descent and each further one a line height: reach 100,
    // ascent 20, descent 5 and line height 24 give 75 / 24 + 1 = 4 lines.
    const size_t mostLines = belowFirst > 0 ? static_cast<size_t>(belowFirst / block.lineHeight) + 1 : 1;
    const auto full = [&] { return block.lines.size() >= mostLines; };
    const auto flush = [&](const std::wstring& line) {
        if (full()) {
            return;
        }
        // Lines past the limit are dropped, and each kept line is also cut to the characters whose
        // widths fit within reach.
        block.lines.push_back(line.substr(0, WithinReach(line, reach)));
        block.width = std::max(block.width, Advance(block.lines.back()));
    };
    const auto addParagraph = [&](const std::wstring& p) {
        if (wrapWidth <= 0 || Advance(p) <= wrapWidth) {
            flush(p);
            return;
        }
        // The widths add up glyph by glyph, so a line's width grows by the
        // space and the word put after it.
        const int spaceWidth = GlyphOf(L' ').advance;
        std::wstring line;
        int lineWidth = 0;
        size_t at = 0;
        while (at < p.size() && !full()) {
            const size_t space = p.find(L' ', at);
            const std::wstring_view word =
                std::wstring_view(p).substr(at, space == std::wstring::npos ? std::wstring::npos : space - at);
            const int wordWidth = Advance(word);
            const int width = line.empty() ? wordWidth : lineWidth + spaceWidth + wordWidth;
            // A word starts a new line only when the line already holds one, so a word wider than
            // wrapWidth stands alone and flush cuts it later.
            if (!line.empty() && width > wrapWidth) {
                flush(line);
                line = word;
                lineWidth = wordWidth;
            } else {
                if (!line.empty()) {
                    line += L' ';
                }
                line += word;
                lineWidth = width;
            }
            at = space == std::wstring::npos ? p.size() : space + 1;
        }
        flush(line);
    };
    std::wstring paragraph;
    for (size_t i = 0; i < text.size() && !full(); ++i) {
        const wchar_t ch = text[i];
        if (ch == L'\n') {
            addParagraph(paragraph);
            paragraph.clear();
        } else if (ch != L'\r') {
            paragraph += ch;
        }
    }
    // A line break at the end ends the last line; no empty one follows it.
    if (!paragraph.empty() || block.lines.empty()) {
        addParagraph(paragraph);
    }
    return block;
}

void TextEngine::DrawLine(Raster& raster, const std::wstring& text, int x, int baseline)
{
    int pen = x;
    for (wchar_t ch : text) {
        const Glyph& glyph = GlyphOf(ch);
        // bitmap_top is the top row's height above the baseline, hence baseline minus top; a glyph
        // wholly off the raster places nothing.
        Compose(raster, glyph.bitmap, Affine::Translate(pen + glyph.left, baseline - glyph.top));
        pen += glyph.advance;
    }
    if (m_underline && pen > x) {
        const FT_Face face = m_face->face.get();
        // Font units scale to dots by size / units per em, and the position is negated because it
        // is negative below the baseline: position -200 at 24 px with 2048 units per em lies 2
        // dots down.
        const int thickness =
            std::max(1, static_cast<int>(std::lround(double(face->underline_thickness) * m_pixelSize / face->units_per_EM)));
        const int offset = std::max(1, static_cast<int>(std::lround(-double(face->underline_position) * m_pixelSize /
                                                                    face->units_per_EM)));
        raster.FillRect(x, baseline + offset, pen, baseline + offset + thickness);
    }
}

} // namespace easel
