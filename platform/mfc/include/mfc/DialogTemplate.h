// A dialog template: the dialog's style, size and font, and its controls with
// their ids and texts. Sizes are dialog units of the template's font.
#pragma once

#include "wince/WinTypes.h"

#include <string>
#include <vector>

namespace mfc {

struct DialogControl {
    // "STATIC", "EDIT", "BUTTON"; another name makes a plain window.
    std::wstring className{};
    int id = -1;
    std::wstring text{};
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    // Besides WS_CHILD and WS_VISIBLE, which every control gets.
    DWORD style = 0;
    DWORD exStyle = 0;
};

struct DialogTemplate {
    UINT id = 0;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::wstring caption{};
    std::wstring fontName = L"MS Shell Dlg";
    int pointSize = 8;
    std::vector<DialogControl> controls{};
};

} // namespace mfc
