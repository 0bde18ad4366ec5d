// Device-change notifications (WM_DEVICECHANGE): the events and the records
// whose address lParam carries.
#pragma once

#include "wince/WinTypes.h"

constexpr UINT DBT_DEVICEARRIVAL = 0x8000;
constexpr UINT DBT_DEVICEREMOVECOMPLETE = 0x8004;

constexpr DWORD DBT_DEVTYP_OEM = 0;
constexpr DWORD DBT_DEVTYP_VOLUME = 2;
constexpr DWORD DBT_DEVTYP_PORT = 3;

struct DEV_BROADCAST_HDR {
    DWORD dbch_size = sizeof(DEV_BROADCAST_HDR);
    DWORD dbch_devicetype = 0;
    DWORD dbch_reserved = 0;
};

// A port (dbcp_devicetype DBT_DEVTYP_PORT) and its name, "LPT1:" for one.
struct DEV_BROADCAST_PORT {
    DWORD dbcp_size = sizeof(DEV_BROADCAST_PORT);
    DWORD dbcp_devicetype = DBT_DEVTYP_PORT;
    DWORD dbcp_reserved = 0;
    WCHAR dbcp_name[MAX_PATH] = {};
};
