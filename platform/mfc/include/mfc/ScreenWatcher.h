// A watcher of the LCD: told of every write to the pixels of the installed
// LCD, after it happened, and of another LCD being installed. The text
// journal watches this way which texts later drawings covered.
#pragma once

#include "mfc/Surface.h"

namespace mfc {

class ScreenWatcher {
public:
    // Pixels x0 .. x1 - 1 of row y; a copy into the LCD reports all of it.
    virtual void Written(int y, int x0, int x1, Ink ink) = 0;
    virtual void ScreenChanged() = 0;

protected:
    ~ScreenWatcher() = default;
};

// One watcher at a time; null stops watching.
void WatchScreen(ScreenWatcher* watcher);
ScreenWatcher* CurrentScreenWatcher();

} // namespace mfc
