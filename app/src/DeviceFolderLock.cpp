#include "DeviceFolderLock.h"

#include "wince/Processes.h"

namespace app {

namespace {

constexpr const wchar_t* kPanelMutex = L"TovraIIPanel";

} // namespace

DeviceFolderLock LockDeviceFolder()
{
    // Never closed: the lock goes with the process.
    const HANDLE mutex = CreateMutex(nullptr, FALSE, kPanelMutex);
    if (!mutex) {
        return DeviceFolderLock::Failed;
    }
    // A holder that ended without letting go left it abandoned, and so free.
    switch (WaitForSingleObject(mutex, 0)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED: return DeviceFolderLock::Taken;
    case WAIT_TIMEOUT: return DeviceFolderLock::HeldElsewhere;
    default: return DeviceFolderLock::Failed;
    }
}

} // namespace app
