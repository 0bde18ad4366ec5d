// The journal of the texts drawn on the LCD: what was drawn, where and by
// which window, so that tests and key scripts read the screen as texts.
//
// A text counts as shown while any of its ink is still on the LCD as it drew
// it, or inverted (a highlighted row): a text cut by a frame or an icon drawn
// after it still reads, one that later drawings (another text, a fill, a
// closing window's exposed background) covered wholly is gone. Its ink is
// only what it drew: the pixels of a window over it stay that window's, so
// a text drawn again elsewhere under the window (a marquee's next step) is
// gone once its visible part is drawn over. A text drawn
// into a memory bitmap while the journal records is seen where a plain or
// inverted copy of the bitmap puts it on the LCD (a bar rendered once and
// scrolled); the letters of a picture loaded as a bitmap are no text.
#pragma once

#include "mfc/Geometry.h"
#include "mfc/ScreenWatcher.h"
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

class TextJournal : private ScreenWatcher {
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

    // CDC's report of a text run it drew on the LCD in black ink or white:
    // its cell, and the parts of it the clip let it draw (a window over the
    // run leaves a hole among them). A run that draws again a part of a text
    // shown in the same cell adds to that text.
    void Note(std::wstring_view text, const CRect& cell, const std::vector<CRect>& parts, HWND window,
              bool blackInk);

    static constexpr size_t kHistory = 4096;
    // The texts held to answer Shown(), those painted over among them until
    // they are looked at again: at most twice those shown, or a few.
    size_t Held() const { return m_shown.size(); }

private:
    struct Entry {
        JournalText text;
        CRect cell;     // the run's whole cell on the LCD
        unsigned id = 0;
        Surface pixels; // the LCD's pixels of the cell where the text drew
        bool blackInk = true;
    };
    // Which text drew a pixel of the LCD last (0: none, or something else
    // drew it since), and whether the pixel was inverted since.
    struct Owner {
        unsigned id = 0;
        bool inverted = false;
    };
    enum class Match { Gone, Same, Inverted };
    Match Compare(const Entry& entry) const;
    // The text's drawing of parts: their pixels noted and owned by it.
    void Take(Entry& entry, const std::vector<CRect>& parts);
    // The owners of row y of the LCD, which must be on it.
    Owner* Row(int y);
    const Owner* Row(int y) const;
    // The part of rect on the LCD.
    CRect OnLcd(const CRect& rect) const;
    void Written(int y, int x0, int x1, Ink ink) override;
    void ScreenChanged() override;

    static constexpr size_t kFewestBeforePrune = 32;

    std::vector<Entry> m_shown; // may hold texts overdrawn since
    size_t m_pruneAt = kFewestBeforePrune; // the size at which those go
    std::deque<JournalText> m_drawn;
    std::vector<Owner> m_owners; // a pixel of the LCD each, row by row
    int m_width = 0;
    int m_height = 0;
    unsigned m_lastId = 0;
};

// The journal recording now; null when none.
TextJournal* CurrentJournal();

} // namespace mfc
