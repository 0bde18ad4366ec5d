#include "devices/PortDevice.h"

#include "wince/DeviceFolder.h"
#include "wince/Errors.h"

#include <fstream>

namespace devices {

bool PortDevice::IoControl(DWORD, const void*, DWORD, void*, DWORD, DWORD* returned)
{
    if (returned) {
        *returned = 0;
    }
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

bool PortDevice::Write(const void* data, DWORD size, DWORD* written)
{
    if (written) {
        *written = 0;
    }
    if (!data && size != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::lock_guard lock(m_mutex);
    const std::filesystem::path file = OutputFile();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out.write(static_cast<const char*>(data), size);
    out.flush();
    if (!out) {
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    if (written) {
        *written = size;
    }
    return true;
}

std::filesystem::path PortDevice::OutputFile()
{
    return wince::DeviceFolder() / "Output" / "LPT1.prn";
}

} // namespace devices
