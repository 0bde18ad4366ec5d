// The front end of tests and key scripts: the LCD in memory, keys queued as
// the keypad gives them, the loop run until nothing is left to do, and the
// LCD read back as texts (the text journal) or pixels, or saved as a PNG file.
#pragma once

#include "mfc/MessageLoop.h"
#include "mfc/Surface.h"
#include "mfc/TextJournal.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace console {

class HeadlessFrontEnd {
public:
    // Installs a white LCD of its own; the destructor takes it out again.
    HeadlessFrontEnd();
    ~HeadlessFrontEnd();
    HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
    HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

    // A keypad key (VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN, or VK_MENU,
    // which comes as a system key), pressed and let go.
    void PressKey(UINT key);
    // Characters typed, each a WM_CHAR.
    void Type(std::wstring_view text);
    mfc::LoopEnd RunUntilIdle();

    // The texts on the LCD now, top to bottom and left to right, and the
    // journal they come from.
    std::vector<mfc::JournalText> Texts() const { return m_journal.Shown(); }
    // The same as lines of UTF-8, one text a line.
    std::vector<std::string> TextLines() const;
    mfc::TextJournal& Journal() { return m_journal; }

    mfc::Surface& Lcd() { return m_lcd; }
    const mfc::Surface& Lcd() const { return m_lcd; }
    bool SaveLcd(const std::filesystem::path& file) const;
    // The LCD as rows of '#' (black) and '.' (white), for messages of tests.
    std::string LcdText() const;

private:
    mfc::Surface m_lcd;
    mfc::TextJournal m_journal;
};

} // namespace console
