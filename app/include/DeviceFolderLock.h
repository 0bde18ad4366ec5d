// One TovraII to a device folder. Two on one folder would print through one
// print engine into one Output folder and lose labels and counts between
// them, so a second one is refused. The lock is on the device folder itself,
// so that nothing done to the files in it (the lock folder removed among
// them) lets it go, and the system lets it go when its holder ends, however
// it ends. Tovra2Diagnostics does not take it: TovraII starts it and waits
// for it.
#pragma once

#include "wince/FolderLock.h"

namespace app {

using DeviceFolderLock = wince::FolderLock;

// Takes the lock of the device folder in use, without waiting.
DeviceFolderLock LockDeviceFolder();

} // namespace app
