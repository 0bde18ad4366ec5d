// The driver behind an open device handle.
#pragma once

#include "wince/Devices.h"

namespace wince {

// Null, with ERROR_INVALID_HANDLE, for a handle that is not an open device.
std::shared_ptr<DeviceDriver> DriverOfHandle(HANDLE device);

} // namespace wince
