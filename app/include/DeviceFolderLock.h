// One TovraII to a device folder. Two on one folder would print through one
// print engine into one Output folder and lose labels and counts between
// them, so a second one is refused. The lock is a named mutex of the device
// folder, which the system lets go when its holder ends, however it ends.
// Tovra2Diagnostics does not take it: TovraII starts it and waits for it.
#pragma once

namespace app {

enum class DeviceFolderLock {
    Taken,          // held by this process until it ends
    HeldElsewhere,  // another TovraII runs on the folder
    Failed,         // the lock cannot be made in the folder
};

// Takes the lock of the device folder in use, without waiting.
DeviceFolderLock LockDeviceFolder();

} // namespace app
