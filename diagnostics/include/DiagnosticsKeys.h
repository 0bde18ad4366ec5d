// The keys every window of the diagnostics program reads before the dialog
// does: Ctrl+Alt+F12 (without Shift) ends the program from anywhere; Return,
// the menu key (Alt), the arrows and the keypad's key 250 are the window's.
#pragma once

#include "mfc/WinUser.h"

namespace diagnostics {

// A key-down the windows read; other messages pass on to the dialog.
bool IsWindowKey(const MSG& msg);
// The chord that ends the program.
bool IsQuitChord(const MSG& msg);
// A key-down that repeats a held key: a window acts on presses, and a held
// Up or Down scrolls in a loop of its own, so the repeats that gathered
// meanwhile must not move on after the key is let go.
bool IsRepeat(const MSG& msg);
// Posts WM_QUIT to the program's main window: every window's loop ends.
void QuitProgram();

} // namespace diagnostics
