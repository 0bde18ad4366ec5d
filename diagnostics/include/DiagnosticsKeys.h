// The keys every window of the diagnostics program reads before the dialog
// does: Ctrl+Alt+F12 (without Shift) ends the program from anywhere; Return,
// the menu key (Alt), the arrows and the keypad's key 250 are the window's.
#pragma once

#include "mfc/WinUser.h"

namespace diagnostics {

// What a window does with a message before the dialog sees it.
enum class KeyRoute {
    Pass,     // not a key of the window's: the dialog handles it
    Consumed, // the quit chord (WM_QUIT is posted) or a held key's repeat
    ToWindow, // a press of one of the window's keys
};
// A window acts on presses only: a held Up or Down moves in a loop of its
// own, so the repeats that gathered meanwhile must not move on after the key
// is let go.
KeyRoute RouteKey(const MSG& msg);

// For PreTranslateMessage: a press of a window key is stored in lastKey and
// handled by onKey; true when the message was taken.
template <class OnKey>
bool TakeWindowKey(const MSG& msg, WORD& lastKey, OnKey onKey)
{
    const KeyRoute route = RouteKey(msg);
    if (route == KeyRoute::ToWindow) {
        lastKey = static_cast<WORD>(msg.wParam);
        onKey();
    }
    return route != KeyRoute::Pass;
}

} // namespace diagnostics
