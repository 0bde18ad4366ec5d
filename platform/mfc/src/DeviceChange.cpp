// Devices that arrive or leave reach every top-level window as
// WM_DEVICECHANGE, sent at once on the thread that announced them, with a
// port's record (DEV_BROADCAST_PORT) that lives for the send.
#include "mfc/Dbt.h"
#include "mfc/WinUser.h"

#include "wince/Devices.h"

#include <algorithm>

namespace {

void SendDeviceChange(std::wstring_view name, bool arrived)
{
    DEV_BROADCAST_PORT port;
    const size_t length = std::min<size_t>(name.size(), MAX_PATH - 1);
    std::copy_n(name.begin(), length, port.dbcp_name);
    port.dbcp_name[length] = L'\0';
    SendMessage(HWND_BROADCAST, WM_DEVICECHANGE, arrived ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                reinterpret_cast<LPARAM>(&port));
}

[[maybe_unused]] const int kListening = wince::OnDeviceChange(SendDeviceChange);

} // namespace
