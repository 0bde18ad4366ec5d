// Reading a control's colours back from the LCD.
#pragma once

#include "mfc/CWnd.h"
#include "mfc/Surface.h"

#include <optional>

namespace controls_test {

// Black (true) or white (false) when the pixels of the window's first and
// last column, inside a one-pixel frame, are all of the one; nothing when
// they are mixed. Texts centred in a control leave these columns alone.
inline std::optional<bool> EdgeColumnsOnLcd(const mfc::Surface& lcd, const CWnd& window)
{
    CRect place;
    window.GetWindowRect(&place);
    std::optional<bool> seen;
    for (int y = place.top + 1; y < place.bottom - 1; ++y) {
        for (int x : {place.left + 1, place.right - 2}) {
            const bool black = lcd.GetPixel(x, y);
            if (seen && *seen != black) return std::nullopt;
            seen = black;
        }
    }
    return seen;
}

} // namespace controls_test
