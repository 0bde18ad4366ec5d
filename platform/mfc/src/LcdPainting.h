// Paints that wait for the LCD: a window that skipped its paint because
// another program held the LCD lock stays invalid and paints once the lock is
// free (a watch of the lock wakes the loop; the loop does not spin meanwhile),
// and after a program this one started has ended, every window paints again
// over what it left on the shared LCD.
#pragma once

#include "WindowTree.h"

namespace mfc::detail {

// Around the WM_PAINT handler of window: notes whether it was refused the LCD lock.
class PaintAttempt {
public:
    PaintAttempt();
    // True when the handler was refused the lock: the window is invalid again
    // and waits for the lock.
    bool Deferred(WindowRecord& window) const;

private:
    unsigned long m_timeouts;
};

// Whether TakePaint should leave the window for now.
bool WaitsForLcd(const WindowRecord& window);

// Invalidates every window once a started program has ended since the last
// look.
void RepaintAfterPrograms();

// Ends the watch of the lock (a clean window system).
void StopLcdWatch();

} // namespace mfc::detail
