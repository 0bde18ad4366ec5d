// The text of CDC: runs of glyphs, DrawText's line layout, and measuring.
#include "mfc/CDC.h"

#include "FontChanges.h"
#include "FontFace.h"
#include "Raster.h"

#include "mfc/Screen.h"
#include "mfc/TextJournal.h"

#include <algorithm>
#include <cwchar>
#include <string>

using mfc::FontFace;
using mfc::Ink;

namespace {

// Tab stops lie this many average character widths apart when DT_EXPANDTABS is given.
constexpr int kTabStopChars = 8;

// The pen position after text drawn from x; tabs move to the next stop when
// tabWidth is not 0, counted from lineStart.
int RunEnd(FontFace& face, std::wstring_view text, int x, int tabWidth, int lineStart = 0)
{
    for (wchar_t ch : text) {
        // A tab jumps to the next multiple of tabWidth past lineStart. With lineStart 0 and
        // tabWidth 40, x 45 becomes 80, and x exactly 40 also moves on to 80.
        if (ch == L'\t' && tabWidth > 0)
            x = lineStart + ((x - lineStart) / tabWidth + 1) * tabWidth;
        else
            x += face.Advance(static_cast<char32_t>(ch));
    }
    return x;
}

// A laid-out line: its offset and length in the text being drawn, and its width in pixels.
struct Line {
    size_t start;
    size_t length;
    int width;
};

// Takes the "&" prefixes out of text: "&&" is one "&", "&x" underlines x.
std::wstring StripPrefixes(std::wstring_view text, size_t& underlined)
{
    std::wstring out;
    underlined = std::wstring::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone "&" at the end is kept as it is. If several characters are marked, only the last
        // is recorded.
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
            // underlined indexes the stripped text: "&File" gives "File" with underlined 0.
            if (text[i] != L'&') underlined = out.size();
        }
        out += text[i];
    }
    return out;
}

// Breaks one paragraph at blanks into lines no wider than maxWidth; a word
// wider than that stands alone on its line.
void BreakParagraph(FontFace& face, std::wstring_view text, size_t offset, size_t length, int maxWidth,
                    int tabWidth, std::vector<Line>& lines)
{
    const std::wstring_view paragraph = text.substr(offset, length);
    size_t lineStart = 0;
    // Runs at least once, so an empty paragraph still yields one empty line.
    do {
        size_t accepted = lineStart; // end of the words on the line
        int acceptedWidth = 0;
        size_t next = lineStart; // where the next word starts
        while (true) {
            size_t wordEnd = paragraph.find(L' ', next);
            if (wordEnd == std::wstring_view::npos) wordEnd = paragraph.size();
            // Measures on from the end of the accepted words, so the blanks before this word count
            // toward the width.
            const int width = RunEnd(face, paragraph.substr(accepted, wordEnd - accepted), acceptedWidth, tabWidth);
            // The first word is taken even when too wide, so each line holds at least one word and
            // the loop always advances.
            if (width > maxWidth && accepted != lineStart) break;
            accepted = wordEnd;
            acceptedWidth = width;
            next = paragraph.find_first_not_of(L' ', wordEnd);
            if (next == std::wstring_view::npos) next = paragraph.size();
            if (next == paragraph.size()) break;
        }
        // Blanks after the last word are left out of the line's length; next has skipped them, so
        // the following line starts at a word.
        lines.push_back({offset + lineStart, accepted - lineStart, acceptedWidth});
        lineStart = next;
    } while (lineStart < paragraph.size());
}

std::vector<Line> LayOutLines(FontFace& face, std::wstring_view text, UINT format, int maxWidth, int tabWidth)
{
    std::vector<Line> lines;
    // A single line takes the whole text, breaks included, measured as one run.
    if (format & DT_SINGLELINE) {
        lines.push_back({0, text.size(), RunEnd(face, text, 0, tabWidth)});
        return lines;
    }
    size_t start = 0;
    while (start < text.size()) {
        // "\r", "\n" and "\r\n" each end a paragraph. A break at the very end adds no empty line,
        // while "\n\n" gives two empty lines.
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos) end = text.size();
        if (format & DT_WORDBREAK)
            BreakParagraph(face, text, start, end - start, maxWidth, tabWidth, lines);
        else
            lines.push_back({start, end - start, RunEnd(face, text.substr(start, end - start), 0, tabWidth)});
        // A "\r\n" pair is stepped over as one break, so no empty line appears between its two
        // characters.
        if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace

mfc::FontFace* CDC::Face() const
{
    auto* data = dynamic_cast<mfc::FontData*>(m_state.font.get());
    if (!data) return nullptr;
    // Once a turn of the message loop: the face as the fonts are now.
    if (const std::uint64_t turn = mfc::detail::FontTurn(); data->checkedTurn != turn) {
        data->checkedTurn = turn;
        data->face = mfc::OpenFontFace(data->logFont);
    }
    return data->face.get();
}

void CDC::DrawTextRun(int x, int y, std::wstring_view text, int tabWidth, int underlined)
{
    FontFace* face = Face();
    if (!face || !m_surface) return;
    const mfc::FontMetrics& metrics = face->Metrics();
    // The run is measured first, tabs counted from x, so an opaque background covers exactly its
    // width.
    const int end = RunEnd(*face, text, x, tabWidth, x);
    if (m_state.bkMode == OPAQUE)
        FillSurfaceRect(ToSurface(RECT{x, y, end, y + metrics.Height()}), mfc::IsBlack(m_state.bkColor) ? Ink::Black : Ink::White);

    const Ink ink = mfc::IsBlackOn(m_state.textColor, m_state.bkColor) ? Ink::Black : Ink::White;
    // The baseline is in surface coordinates, and glyph tops count upward from it.
    const int baseline = y + metrics.ascent + m_origin.y;
    const auto underline = [&](int from, int to, int top) {
        // Underlines and strike-outs are fills underlineThickness rows high, in the text ink.
        FillSurfaceRect({from + m_origin.x, top, to + m_origin.x, top + metrics.underlineThickness}, ink);
    };
    int pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        if (ch == L'\t' && tabWidth > 0) {
            pen = x + ((pen - x) / tabWidth + 1) * tabWidth;
            continue;
        }
        const mfc::Glyph& glyph = face->GlyphOf(static_cast<char32_t>(ch));
        const int left = pen + glyph.left + m_origin.x;
        const int top = baseline - glyph.top;
        for (int gy = 0; gy < glyph.rows; ++gy)
            for (int gx = 0; gx < glyph.width; ++gx)
                if (glyph.Ink(gx, gy)) mfc::raster::Pixel(*m_surface, m_state.clip, left + gx, top + gy, ink);
        // Only the character at index underlined, from a stripped "&" prefix, gets its own
        // underline; -1 matches none.
        if (static_cast<int>(i) == underlined) underline(pen, pen + glyph.advance, baseline + metrics.underlinePosition);
        pen += glyph.advance;
    }
    const auto* font = static_cast<const mfc::FontData*>(m_state.font.get());
    if (font->logFont.lfUnderline) underline(x, pen, baseline + metrics.underlinePosition);
    // The strike-out sits three tenths of the em height above the baseline.
    if (font->logFont.lfStrikeOut) underline(x, pen, baseline - metrics.emHeight * 3 / 10);
    // The journal cell reaches to the larger of the measured end and the final pen, so it covers
    // what was drawn.
    JournalRun(text, ToSurface(RECT{x, y, std::max(end, pen), y + metrics.Height()}));
}

namespace {

// Texts a memory bitmap keeps for the journal, the newest.
constexpr size_t kBitmapTexts = 256;

bool Covers(const RECT& outer, const RECT& inner)
{
    // Edges count as inside, so equal rectangles cover each other.
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Where a rectangle of the source lands in a copy from sourceRect to destRect.
RECT Mapped(const RECT& r, const RECT& sourceRect, const RECT& destRect)
{
    const auto x = [&](int sx) {
        // Scales linearly between the two rectangles: with sourceRect 0..10 and destRect 100..120,
        // x 5 maps to 100 + 5 * 20 / 10 = 110.
        return destRect.left + static_cast<int>((sx - sourceRect.left) * 1LL * (destRect.right - destRect.left) /
                                                (sourceRect.right - sourceRect.left));
    };
    const auto y = [&](int sy) {
        return destRect.top + static_cast<int>((sy - sourceRect.top) * 1LL * (destRect.bottom - destRect.top) /
                                               (sourceRect.bottom - sourceRect.top));
    };
    return RECT{x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

} // namespace

// Gives the non-empty pieces of the rectangle inside each clip rectangle, in clip order.
std::vector<CRect> CDC::ClipParts(const RECT& surfaceRect) const
{
    std::vector<CRect> parts;
    for (const RECT& clip : m_state.clip) {
        CRect part;
        if (part.IntersectRect(&surfaceRect, &clip)) parts.push_back(part);
    }
    return parts;
}

// Tells the text journal, when one records, of a run drawn on the LCD: its
// cell and the parts of it the clip let it draw. A run drawn into a memory
// bitmap is kept with the bitmap until the bitmap is copied onto the LCD.
void CDC::JournalRun(std::wstring_view text, const RECT& surfaceRect) const
{
    mfc::TextJournal* journal = mfc::CurrentJournal();
    mfc::BitmapData* bitmap = MemoryBitmap();
    // Runs are recorded only when a journal exists and the target is the screen or a memory
    // bitmap.
    if (!journal || (m_surface != &mfc::Screen() && !bitmap)) return;
    const bool blackInk = mfc::IsBlackOn(m_state.textColor, m_state.bkColor);
    if (m_surface == &mfc::Screen()) {
        journal->Note(text, surfaceRect, ClipParts(surfaceRect), m_window, blackInk);
        return;
    }
    CRect place;
    // A bitmap text keeps the union of its visible parts as its place; a run clipped away entirely
    // is not kept.
    for (const CRect& part : ClipParts(surfaceRect)) place.UnionRect(&place, &part);
    if (place.IsRectEmpty()) return;
    bitmap->texts.push_back(mfc::BitmapText{std::wstring(text), surfaceRect, place, blackInk});
    // Past kBitmapTexts entries, the oldest one is dropped.
    if (bitmap->texts.size() > kBitmapTexts) bitmap->texts.erase(bitmap->texts.begin());
}

void CDC::ForgetTextsUnder(const RECT& surfaceRect) const
{
    // A text is forgotten only when the rectangle covers its whole place; partly covered texts
    // stay.
    if (mfc::BitmapData* bitmap = MemoryBitmap())
        std::erase_if(bitmap->texts, [&](const mfc::BitmapText& t) { return Covers(surfaceRect, t.place); });
}

// A plain or inverted copy of a memory bitmap onto the LCD shows the texts
// drawn into it where their pixels land, as far as the copy and the clip
// reach.
void CDC::JournalCopiedTexts(const mfc::BitmapData& source, const RECT& sourceRect, const RECT& destRect,
                             bool inverted) const
{
    mfc::TextJournal* journal = mfc::CurrentJournal();
    if (!journal || m_surface != &mfc::Screen()) return;
    for (const mfc::BitmapText& t : source.texts) {
        // Only texts whose place meets the copied source rectangle are reported. Their cells and
        // visible parts are mapped onto the screen, and an inverted copy flips their ink.
        const RECT copied = mfc::raster::Intersect(t.place, sourceRect);
        if (mfc::raster::IsEmpty(copied)) continue;
        journal->Note(t.text, Mapped(t.cell, sourceRect, destRect), ClipParts(Mapped(copied, sourceRect, destRect)),
                      m_window, t.blackInk != inverted);
    }
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    DrawTextRun(x, y, text.str(), 0);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, LPCWSTR text, int count)
{
    if (!text) return FALSE;
    // A negative count means the text runs to its null character.
    DrawTextRun(x, y, std::wstring_view(text, count < 0 ? std::wcslen(text) : static_cast<size_t>(count)), 0);
    return TRUE;
}

// Spacing given in dx is not kept: characters advance as the font has them.
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT)
{
    // The clip is saved and restored, so ETO_CLIPPED narrows it for this run only.
    const std::vector<RECT> clip = m_state.clip;
    // The opaque fill comes before the narrowing, so only the context's own clip bounds it.
    if (rect && (options & ETO_OPAQUE))
        FillSurfaceRect(ToSurface(*rect), mfc::IsBlack(m_state.bkColor) ? Ink::Black : Ink::White);
    if (rect && (options & ETO_CLIPPED)) mfc::raster::IntersectClip(m_state.clip, ToSurface(*rect));
    DrawTextRun(x, y, text.str(), 0);
    m_state.clip = clip;
    return TRUE;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return LayOutText(text.str(), rect, format);
}

int CDC::DrawText(LPCWSTR text, int count, LPRECT rect, UINT format)
{
    if (!text) return 0;
    return LayOutText(std::wstring_view(text, count < 0 ? std::wcslen(text) : static_cast<size_t>(count)), rect,
                      format);
}

int CDC::LayOutText(std::wstring_view original, RECT* rect, UINT format)
{
    FontFace* face = Face();
    // Returns 0 without drawing when there is no rectangle, no font face or no text.
    if (!rect || !face || original.empty()) return 0;
    size_t underlined = std::wstring::npos;
    const std::wstring text = (format & DT_NOPREFIX) ? std::wstring(original) : StripPrefixes(original, underlined);
    const mfc::FontMetrics& metrics = face->Metrics();
    // Without DT_EXPANDTABS tabWidth stays 0, and tabs are measured as glyphs.
    const int tabWidth = (format & DT_EXPANDTABS) ? kTabStopChars * metrics.aveCharWidth : 0;
    // Lines break at the rectangle's width; only DT_WORDBREAK uses that width.
    const std::vector<Line> lines = LayOutLines(*face, text, format, rect->right - rect->left, tabWidth);
    const int lineHeight = metrics.Height();
    const int height = lineHeight * static_cast<int>(lines.size());

    // Only a single line is centred or put at the bottom.
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }

    // DT_CALCRECT only measures: the rectangle takes the widest line and the lines' total height,
    // and nothing is drawn.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }

    const std::vector<RECT> clip = m_state.clip;
    // Unless DT_NOCLIP is given, drawing is cut to the rectangle; the saved clip is put back after
    // the lines.
    if (!(format & DT_NOCLIP)) mfc::raster::IntersectClip(m_state.clip, ToSurface(*rect));
    int y = top;
    for (const Line& line : lines) {
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        // underlined counts in the whole stripped text, so it becomes an offset within the line
        // that holds it, or -1 for the other lines.
        const int mark = underlined >= line.start && underlined < line.start + line.length
                             ? static_cast<int>(underlined - line.start)
                             : -1;
        DrawTextRun(x, y, std::wstring_view(text).substr(line.start, line.length), tabWidth, mark);
        y += lineHeight;
    }
    m_state.clip = clip;
    // A centred or bottom single line reports its bottom measured from rect->top: 9 + 12 = 21 in
    // the example above. Other layouts report the total line height.
    return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect->top + lineHeight : height;
}

CSize CDC::GetTextExtent(const CString& text) const
{
    return GetTextExtent(text.GetString(), text.GetLength());
}

CSize CDC::GetTextExtent(LPCWSTR text, int count) const
{
    SIZE size;
    GetTextExtentExPoint(text, count, -1, nullptr, nullptr, &size);
    return CSize(size);
}

BOOL CDC::GetTextExtentExPoint(LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, SIZE* size) const
{
    FontFace* face = Face();
    // Fails without a font face, or when a positive count comes with no text.
    if (!face || (!text && count > 0)) return FALSE;
    if (count < 0) count = static_cast<int>(std::wcslen(text));
    int x = 0;
    int fitting = 0;
    for (int i = 0; i < count; ++i) {
        x += face->Advance(static_cast<char32_t>(text[i]));
        // When fit is asked for and maxExtent is not negative, counting stops at the first
        // character that overflows, and dx holds only the ends of the fitting ones.
        if (fit && maxExtent >= 0 && x > maxExtent) break;
        if (dx) dx[i] = x;
        ++fitting;
    }
    if (fit) *fit = fitting;
    if (size) {
        // The size covers the whole string, so when counting stopped early the rest is measured
        // again.
        if (fitting < count) x = RunEnd(*face, std::wstring_view(text, count), 0, 0);
        *size = SIZE{x, face->Metrics().Height()};
    }
    return TRUE;
}

BOOL CDC::GetTextMetrics(TEXTMETRICW* tm) const
{
    FontFace* face = Face();
    if (!face || !tm) return FALSE;
    const mfc::FontMetrics& metrics = face->Metrics();
    const LOGFONTW& logFont = static_cast<const mfc::FontData*>(m_state.font.get())->logFont;
    *tm = TEXTMETRICW{};
    tm->tmHeight = metrics.Height();
    tm->tmAscent = metrics.ascent;
    tm->tmDescent = metrics.descent;
    // Internal leading is the line height less the em height.
    tm->tmInternalLeading = metrics.Height() - metrics.emHeight;
    tm->tmAveCharWidth = metrics.aveCharWidth;
    tm->tmMaxCharWidth = metrics.maxCharWidth;
    tm->tmWeight = logFont.lfWeight;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = L' ';
    tm->tmLastChar = 0xFFFF;
    tm->tmDefaultChar = L'?';
    tm->tmBreakChar = L' ';
    tm->tmItalic = logFont.lfItalic;
    tm->tmUnderlined = logFont.lfUnderline;
    tm->tmStruckOut = logFont.lfStrikeOut;
    tm->tmPitchAndFamily = logFont.lfPitchAndFamily;
    tm->tmCharSet = logFont.lfCharSet;
    return TRUE;
}
