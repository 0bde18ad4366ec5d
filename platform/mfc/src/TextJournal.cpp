#include "mfc/TextJournal.h"

#include "mfc/Screen.h"

#include <algorithm>

namespace mfc {

namespace {

TextJournal* g_journal = nullptr;

} // namespace

TextJournal* CurrentJournal()
{
    return g_journal;
}

TextJournal::TextJournal()
{
    g_journal = this;
    WatchScreen(this);
    ScreenChanged();
}

TextJournal::~TextJournal()
{
    if (CurrentScreenWatcher() == this) WatchScreen(nullptr);
    if (g_journal == this) g_journal = nullptr;
}

void TextJournal::Clear()
{
    m_shown.clear();
    m_drawn.clear();
    m_pruneAt = kFewestBeforePrune;
}

// Texts of the LCD before belong to no pixel of this one.
void TextJournal::ScreenChanged()
{
    m_width = Screen().Width();
    m_height = Screen().Height();
    m_owners.assign(static_cast<size_t>(m_width) * m_height, Owner{});
    m_shown.clear();
    m_pruneAt = kFewestBeforePrune;
}

TextJournal::Owner* TextJournal::Row(int y)
{
    return &m_owners[static_cast<size_t>(y) * m_width];
}

const TextJournal::Owner* TextJournal::Row(int y) const
{
    return const_cast<TextJournal*>(this)->Row(y);
}

CRect TextJournal::OnLcd(const CRect& rect) const
{
    return CRect(std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, m_width),
                 std::min<LONG>(rect.bottom, m_height));
}

// Whatever draws a pixel takes it from the text that drew it, except an
// inversion, which leaves the text readable.
void TextJournal::Written(int y, int x0, int x1, Ink ink)
{
    if (y < 0 || y >= m_height) return;
    Owner* row = Row(y);
    for (int x = std::max(x0, 0); x < std::min(x1, m_width); ++x) {
        if (ink == Ink::Invert)
            row[x].inverted = !row[x].inverted;
        else
            row[x] = Owner{};
    }
}

void TextJournal::Note(std::wstring_view text, const CRect& cell, const std::vector<CRect>& parts, HWND window,
                       bool blackInk)
{
    CRect place;
    for (const CRect& part : parts) place.UnionRect(&place, &part);
    if (place.IsRectEmpty() || text.find_first_not_of(L" \t") == std::wstring_view::npos) return;
    m_drawn.push_back(JournalText{std::wstring(text), place, window, false});
    if (m_drawn.size() > kHistory) m_drawn.pop_front();
    const CRect lcd(0, 0, m_width, m_height);
    CRect cut;
    CRect wholeCell;
    cut.IntersectRect(&place, &lcd);
    wholeCell.IntersectRect(&cell, &lcd);
    if (cut.IsRectEmpty()) return;
    // A window that paints part of itself again (an area uncovered) draws
    // the same text in the same cell: one text, now shown in both parts. One
    // painted over since, not pruned yet, is no longer that text.
    const auto same = std::find_if(m_shown.begin(), m_shown.end(), [&](const Entry& e) {
        return e.text.text == text && e.cell == wholeCell && e.text.window == window && e.blackInk == blackInk &&
               Compare(e) != Match::Gone;
    });
    if (same != m_shown.end()) {
        same->text.place.UnionRect(&same->text.place, &cut);
        Take(*same, parts);
        return;
    }
    Entry entry{JournalText{std::wstring(text), cut, window, false}, wholeCell, ++m_lastId,
                Surface(wholeCell.Width(), wholeCell.Height()), blackInk};
    Take(entry, parts);
    // A run cut down to blank columns left nothing to read.
    if (Compare(entry) == Match::Gone) return;
    m_shown.push_back(std::move(entry));
    // Texts painted over since go once the list has doubled, so that it stays
    // about as short as the screen while a text drawn again and again (a
    // marquee's every step) costs no look at all the others.
    if (m_shown.size() >= m_pruneAt) {
        std::erase_if(m_shown, [&](const Entry& e) { return Compare(e) == Match::Gone; });
        m_pruneAt = std::max(kFewestBeforePrune, 2 * m_shown.size());
    }
}

// Only the pixels the run drew are its own: those of a window over it (a
// hole among the parts) stay with whatever drew them.
void TextJournal::Take(Entry& entry, const std::vector<CRect>& parts)
{
    const Surface& lcd = Screen();
    for (const CRect& part : parts) {
        CRect drawn;
        if (!drawn.IntersectRect(&part, &entry.cell)) continue;
        drawn = OnLcd(drawn);
        for (int y = drawn.top; y < drawn.bottom; ++y) {
            Owner* row = Row(y);
            for (int x = drawn.left; x < drawn.right; ++x) {
                entry.pixels.SetPixel(x - entry.cell.left, y - entry.cell.top, lcd.GetPixel(x, y));
                row[x] = Owner{entry.id, false};
            }
        }
    }
}

// A text shows while one pixel of its ink is still its own and as it was
// drawn; it reads as inverted when all such pixels were inverted since.
TextJournal::Match TextJournal::Compare(const Entry& entry) const
{
    const Surface& lcd = Screen();
    const CRect place = OnLcd(entry.text.place);
    bool seen = false;
    bool inverted = true;
    for (int y = place.top; y < place.bottom; ++y) {
        const Owner* row = Row(y);
        for (int x = place.left; x < place.right; ++x) {
            const Owner& owner = row[x];
            if (owner.id != entry.id) continue;
            const bool then = entry.pixels.GetPixel(x - entry.cell.left, y - entry.cell.top);
            // Another program painting on a shared LCD changes pixels unseen.
            if (then != entry.blackInk || lcd.GetPixel(x, y) != (then != owner.inverted)) continue;
            seen = true;
            inverted = inverted && owner.inverted;
        }
    }
    return !seen ? Match::Gone : inverted ? Match::Inverted : Match::Same;
}

std::vector<JournalText> TextJournal::Shown() const
{
    std::vector<JournalText> shown;
    for (const Entry& entry : m_shown) {
        const Match match = Compare(entry);
        if (match == Match::Gone) continue;
        shown.push_back(entry.text);
        shown.back().inverted = match == Match::Inverted;
    }
    std::stable_sort(shown.begin(), shown.end(), [](const JournalText& a, const JournalText& b) {
        return a.place.top != b.place.top ? a.place.top < b.place.top : a.place.left < b.place.left;
    });
    return shown;
}

} // namespace mfc
