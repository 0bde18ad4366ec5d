// Device drivers reached through CreateFile by name ("PRN1:", "KBD1:",
// "LPT1:"): the simulated devices register themselves here.
#pragma once

#include "wince/WinTypes.h"

#include <memory>
#include <string_view>

namespace wince {

class DeviceDriver {
public:
    virtual ~DeviceDriver() = default;
    // False, with the last-error code set, when the driver refuses the call.
    virtual bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) = 0;
    // By default a device neither reads nor writes (ERROR_NOT_SUPPORTED).
    virtual bool Write(const void* data, DWORD size, DWORD* written);
    virtual bool Read(void* data, DWORD size, DWORD* read);
    // A display driver's escape (ExtEscape on its device context): above 0
    // done, 0 not supported, below 0 failed.
    virtual int Escape(int code, const void* in, int inSize, void* out, int outSize) { return 0; }
};

// Replaces any driver of the same name (matched without regard to case, with
// or without a leading "\"); a null driver removes it. CreateFile on the name
// opens the driver; ReadFile, WriteFile and DeviceIoControl on that handle go
// to it.
void RegisterDevice(std::wstring_view name, std::shared_ptr<DeviceDriver> driver);
std::shared_ptr<DeviceDriver> FindDevice(std::wstring_view name);

} // namespace wince
