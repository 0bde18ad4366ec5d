// The font of the diagnostics program's windows and key-hint bars: "Arial
// Unicode MS", thin, 14 pixels high in the lists and their bars, 16 in the
// text of a message box.
#pragma once

#include "mfc/CFont.h"

namespace diagnostics {

constexpr int LIST_FONT_HEIGHT = 14;
constexpr int MESSAGE_FONT_HEIGHT = 16;

BOOL CreateProgramFont(CFont& font, int height);

} // namespace diagnostics
