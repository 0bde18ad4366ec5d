/*
 * Sorts each key message for the diagnostics windows. Ctrl+Alt+F12 without Shift posts a quit and
 * is swallowed. The first press of one of the window's keys goes to the window, and that key's
 * auto-repeats are swallowed. Everything else passes on, with modifier state read from GetKeyState
 * when the message is routed.
 */
#include "DiagnosticsKeys.h"

#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"

namespace diagnostics {

namespace {

constexpr UINT kKeypad250 = 250;
constexpr LPARAM kPreviousStateBit = 0x40000000;

bool IsKeyDown(const MSG& msg)
{
    return msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
}

bool Held(int key)
{
    // The high bit of GetKeyState is set while the key is down.
    return (GetKeyState(key) & 0x8000) != 0;
}

bool IsWindowKey(const MSG& msg)
{
    if (!IsKeyDown(msg)) {
        return false;
    }
    switch (msg.wParam) {
    case VK_RETURN:
    case VK_MENU:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case kKeypad250:
        return true;
    default:
        return false;
    }
}

bool IsQuitChord(const MSG& msg)
{
    return IsKeyDown(msg) && msg.wParam == VK_F12 && Held(VK_CONTROL) && Held(VK_MENU) && !Held(VK_SHIFT);
}

bool IsRepeat(const MSG& msg)
{
    // This bit is set when the key was already down, so only the first press of a held key reaches
    // the window.
    return (msg.lParam & kPreviousStateBit) != 0;
}

// WM_QUIT posted to the main list ends every window's loop.
void QuitProgram()
{
    if (CWnd* main = AfxGetMainWnd()) {
        main->PostMessage(WM_QUIT);
    } else {
        PostQuitMessage(0);
    }
}

} // namespace

KeyRoute RouteKey(const MSG& msg)
{
    if (IsQuitChord(msg)) {
        QuitProgram();
        return KeyRoute::Consumed;
    }
    if (!IsWindowKey(msg)) {
        return KeyRoute::Pass;
    }
    return IsRepeat(msg) ? KeyRoute::Consumed : KeyRoute::ToWindow;
}

} // namespace diagnostics
