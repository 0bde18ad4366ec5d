#include "mfc/TextJournal.h"

#include "mfc/Screen.h"

#include <algorithm>

namespace mfc {

namespace {

TextJournal* g_journal = nullptr;

Surface Copy(const Surface& from, const CRect& place)
{
    Surface part(place.Width(), place.Height());
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) part.SetPixel(x, y, from.GetPixel(place.left + x, place.top + y));
    return part;
}

bool Covers(const CRect& outer, const CRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

bool Uniform(const Surface& pixels)
{
    const bool first = pixels.GetPixel(0, 0);
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            if (pixels.GetPixel(x, y) != first) return false;
    return true;
}

} // namespace

TextJournal* CurrentJournal()
{
    return g_journal;
}

TextJournal::TextJournal()
{
    g_journal = this;
}

TextJournal::~TextJournal()
{
    if (g_journal == this) g_journal = nullptr;
}

void TextJournal::Clear()
{
    m_shown.clear();
    m_drawn.clear();
}

void TextJournal::Note(std::wstring_view text, const CRect& place, HWND window)
{
    if (place.IsRectEmpty() || text.find_first_not_of(L" \t") == std::wstring_view::npos) return;
    JournalText drawn{std::wstring(text), place, window, false};
    m_drawn.push_back(drawn);
    if (m_drawn.size() > kHistory) m_drawn.pop_front();
    // A text drawn over another's whole place replaces it, and texts painted
    // over since go, so the list stays as short as the screen.
    std::erase_if(m_shown, [&](const Entry& e) { return Covers(place, e.text.place) || Compare(e) == Match::Gone; });
    Surface pixels = Copy(Screen(), place);
    // A run cut down to blank columns left nothing to read, and a blank place
    // would match any blank screen after it.
    if (!Uniform(pixels)) m_shown.push_back(Entry{std::move(drawn), std::move(pixels)});
}

TextJournal::Match TextJournal::Compare(const Entry& entry)
{
    const Surface& lcd = Screen();
    const CRect& place = entry.text.place;
    bool same = true;
    bool inverted = true;
    for (int y = 0; y < place.Height() && (same || inverted); ++y) {
        for (int x = 0; x < place.Width() && (same || inverted); ++x) {
            const bool now = lcd.GetPixel(place.left + x, place.top + y);
            const bool then = entry.pixels.GetPixel(x, y);
            same = same && now == then;
            inverted = inverted && now != then;
        }
    }
    return same ? Match::Same : inverted ? Match::Inverted : Match::Gone;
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
