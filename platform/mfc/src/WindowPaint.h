// Painting of windows on the LCD: which window paints next, the frames the
// system draws, and the device contexts of paints.
#pragma once

#include "WindowTree.h"

#include "mfc/WindowDC.h"

namespace mfc::detail {

// A WM_PAINT for the first visible window, in painting order, with an invalid
// part; frames that need it are drawn on the way.
bool TakePaint(MSG& msg);

// Makes dc draw on the LCD for the window: in client coordinates (or window
// coordinates with wholeWindow), where the window shows, cut to area (client
// coordinates) when given.
void AttachWindowDC(CDC& dc, const WindowRecord& window, bool wholeWindow, const CRect* area = nullptr);

// BeginPaint's work on a context: attaches it to the invalid part, erases
// when asked (WM_ERASEBKGND) and validates the window.
void BeginPaintOn(CDC& dc, WindowRecord& window, PAINTSTRUCT& ps);

// Contexts handed out by GetDC that are still to be released.
void ForgetDCsOf(HWND hwnd);

} // namespace mfc::detail
