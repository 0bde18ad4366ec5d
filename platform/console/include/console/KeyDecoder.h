// The keypad on a keyboard: turns what a terminal sends (characters and the
// escape sequences of arrows and function keys) into panel keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console {

enum class PanelKey { Up, Down, Left, Right, Return, Menu, Quit };

class KeyDecoder {
public:
    // The keys completed by these bytes; an escape that may begin a sequence
    // waits for the next bytes or for Flush.
    std::vector<PanelKey> Feed(std::string_view bytes);
    // Ends a wait: a lone escape is the Escape key.
    std::vector<PanelKey> Flush();
    bool Pending() const { return !m_pending.empty(); }

private:
    std::string m_pending;
};

} // namespace console
