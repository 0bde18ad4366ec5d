// The state of the keys: as of the key messages taken from the queue
// (GetKeyState), and held down now (GetAsyncKeyState).
#pragma once

#include "mfc/WinUser.h"

namespace mfc::detail {

// A key message (or WM_CHAR) is taken from the queue, with the modifiers
// that were held as it was posted.
void NoteKeyTaken(const MSG& msg, unsigned modifiers);
void ResetKeyState();
// Lets the front end read the keys that arrived meanwhile (SetKeyPoller).
void PollKeys();

} // namespace mfc::detail
