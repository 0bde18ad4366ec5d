// How the diagnostics program's windows paint on the LCD that they share
// with TovraII: only while they hold the lock "LockTovraLCD", taken at once
// or not at all, and never kept between messages.
#pragma once

#include "wince/WinTypes.h"

#include <functional>

class CDC;
class CWnd;

namespace diagnostics {

using Painter = std::function<void(CDC*)>;

// WM_PAINT: with the lock taken elsewhere the window stays invalid, and
// paints once the lock is free.
void PaintOnMessage(CWnd& window, HANDLE lcdLock, const Painter& paint);
// At once through a window device context, for a key handled outside the
// loop; nothing while the window is hidden or the lock is taken.
void PaintAtOnce(CWnd& window, HANDLE lcdLock, const Painter& paint);

} // namespace diagnostics
