// The printer driver "PRN1:" as the sensor pages use it: opened for a request
// or two and closed again when the object goes.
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

private:
    HANDLE m_handle;
};

} // namespace menu_pages
