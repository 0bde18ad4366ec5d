// The keypad on a keyboard: turns what a terminal sends (characters and the
// escape sequences of arrows and function keys, with Ctrl, Alt and Shift)
// into the panel's keys and typed characters.
#pragma once

#include "mfc/WinUser.h"

#include <string>
#include <string_view>
#include <vector>

namespace console {

struct TerminalKey {
    // Quit: Esc, the program's quit key. Interrupt and Suspend: Ctrl+C and
    // Ctrl+Z, the terminal's interrupt and suspend keys, which reach the
    // whole job.
    enum class Kind { Key, Char, Quit, Interrupt, Suspend };
    Kind kind = Kind::Key;
    UINT key = 0;           // Key: VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN,
                            // VK_MENU (F2), VK_F11, VK_F12
    unsigned modifiers = 0; // Key: mfc::KeyModifiers held with it
    wchar_t ch = 0;         // Char: typed (8 for Backspace)

    friend bool operator==(const TerminalKey&, const TerminalKey&) = default;
};

class KeyDecoder {
public:
    // The keys completed by these bytes; an escape that may begin a
    // sequence, or the first bytes of a character, wait for the next bytes
    // or for Flush.
    std::vector<TerminalKey> Feed(std::string_view bytes);
    // Ends a wait: a lone escape is the Escape key, which quits.
    std::vector<TerminalKey> Flush();
    bool Pending() const { return !m_pending.empty(); }

private:
    std::string m_pending;
};

} // namespace console
