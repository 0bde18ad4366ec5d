#include "DeviceFolderLock.h"

#include "wince/DeviceFolder.h"

namespace app {

DeviceFolderLock LockDeviceFolder()
{
    return wince::LockFolderForThisProcess(wince::DeviceFolder());
}

} // namespace app
