// The printer driver "PRN1:" as the sensor and test print pages use it:
// opened for a request or a run and closed again when the object goes.
#pragma once

#include "wince/Devices.h"
#include "wince/Files.h"

namespace menu_pages {

class PrinterDriverCall {
public:
    PrinterDriverCall()
        : m_handle(CreateFile(L"PRN1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~PrinterDriverCall()
    {
        if (IsOpen()) {
            CloseHandle(m_handle);
        }
    }
    PrinterDriverCall(const PrinterDriverCall&) = delete;
    PrinterDriverCall& operator=(const PrinterDriverCall&) = delete;

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    // True when the driver answered with the whole of out.
    template <class Out>
    bool Request(DWORD code, const void* in, DWORD inSize, Out& out)
    {
        DWORD returned = 0;
        return IsOpen() &&
               DeviceIoControl(m_handle, code, const_cast<void*>(in), inSize, &out, sizeof out, &returned, nullptr) &&
               returned == sizeof out;
    }
    // A request that answers nothing; true when the driver took it.
    bool Send(DWORD code, const void* in = nullptr, DWORD inSize = 0)
    {
        DWORD returned = 0;
        return IsOpen() &&
               DeviceIoControl(m_handle, code, const_cast<void*>(in), inSize, nullptr, 0, &returned, nullptr);
    }
    // Raster data, as the test print sends it.
    bool Write(const void* data, DWORD size)
    {
        DWORD written = 0;
        return IsOpen() && WriteFile(m_handle, data, size, &written, nullptr) && written == size;
    }

private:
    HANDLE m_handle;
};

} // namespace menu_pages
