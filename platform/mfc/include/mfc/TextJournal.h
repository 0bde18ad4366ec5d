// The journal of the texts drawn on the LCD: what was drawn, where and by
// which window, so that tests and key scripts read the screen as texts.
//
// A text counts as shown while the pixels it left are still on the LCD, or
// all of them inverted (a highlighted row): whatever paints over it (another
// text, a fill, a closing window's exposed background) takes it off. Only
// texts drawn straight on the LCD are seen, not those drawn into a memory
// bitmap and blitted.
#pragma once

#include "mfc/Geometry.h"
#include "mfc/WinUser.h"
#include "mfc/Surface.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace mfc {

struct JournalText {
    std::wstring text;
    CRect place;         // on the LCD: the run's cell, cut to where it could draw
    HWND window = nullptr; // whose device context drew it (null: the whole screen's)
    bool inverted = false; // shown inverted since it was drawn
};

class TextJournal {
public:
    // Starts recording; one journal records at a time (the newest).
    TextJournal();
    ~TextJournal();
    TextJournal(const TextJournal&) = delete;
    TextJournal& operator=(const TextJournal&) = delete;

    // The texts on the LCD now, top to bottom and left to right.
    std::vector<JournalText> Shown() const;
    // Every text drawn since the journal started (or Clear), oldest first;
    // the latest kHistory of them.
    const std::deque<JournalText>& Drawn() const { return m_drawn; }
    void Clear();

    // CDC's report of a text run it drew on the LCD.
    void Note(std::wstring_view text, const CRect& place, HWND window);

    static constexpr size_t kHistory = 4096;

private:
    struct Entry {
        JournalText text;
        Surface pixels; // the LCD's pixels of place just after drawing
    };
    enum class Match { Gone, Same, Inverted };
    static Match Compare(const Entry& entry);

    std::vector<Entry> m_shown; // may hold texts overdrawn since
    std::deque<JournalText> m_drawn;
};

// The journal recording now; null when none.
TextJournal* CurrentJournal();

} // namespace mfc
