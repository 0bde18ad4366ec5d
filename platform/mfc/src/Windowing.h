// Creating and destroying windows, sending and dispatching messages, focus
// and activation, showing, moving and stacking: the work behind CWnd and the
// Win32 window functions.
#pragma once

#include "WindowTree.h"

#include "mfc/CWnd.h"

namespace mfc::detail {

// Makes a window for wnd (sending WM_CREATE, WM_SIZE, WM_MOVE and showing it
// when the style asks); null when creation fails or WM_CREATE refuses.
HWND CreateWindowFor(CWnd* wnd, CREATESTRUCT& cs, UINT id, bool standIn);
void DestroyWindowTree(WindowRecord& window);

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT Dispatch(const MSG& msg);
// The PreTranslateMessage walk; true when the message was used up.
bool PreTranslate(MSG& msg);
void TranslateAndDispatch(MSG& msg);
const MSG* CurrentMessage();

// Where a key goes: the focus window, else the active window, the innermost
// modal dialog or the main window; null when that window is disabled.
HWND KeyTarget();
HWND Focus();
HWND SetFocusTo(HWND hwnd);
HWND Active();
void Activate(WindowRecord& top);

bool Show(WindowRecord& window, int command);
bool SetPosition(WindowRecord& window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool Enable(WindowRecord& window, bool enable);

} // namespace mfc::detail
