// Painting of windows on the LCD: which window paints next, the frames the
// system draws, and the device contexts of paints.
#pragma once

#include "mfc/WinUser.h"

namespace mfc::detail {

// A WM_PAINT for the first visible window, in painting order, with an invalid
// part; frames that need it are drawn on the way.
bool TakePaint(MSG& msg);

} // namespace mfc::detail
