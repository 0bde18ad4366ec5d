// Device drivers reached through CreateFile by name ("PRN1:", "KBD1:",
// "LPT1:"): the simulated devices register themselves here.
#pragma once

#include "wince/WinTypes.h"

#include <functional>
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
    // Asked by CreateFile: false, with the last-error code set, when the
    // device cannot be opened now (a port with nothing plugged in).
    virtual bool Open() { return true; }
    // A descriptor that becomes readable when something outside the process
    // may have changed the device (a user's edit of its files in the device
    // folder); -1 when nothing can. CheckEvents then looks and notifies.
    virtual int EventDescriptor() { return -1; }
    virtual void CheckEvents() {}
    // A handle that CreateFile opened on the driver was closed.
    virtual void Close() {}
};

// Replaces any driver of the same name (matched without regard to case, with
// or without a leading "\"); a null driver removes it. CreateFile on the name
// opens the driver; ReadFile, WriteFile and DeviceIoControl on that handle go
// to it.
void RegisterDevice(std::wstring_view name, std::shared_ptr<DeviceDriver> driver);
std::shared_ptr<DeviceDriver> FindDevice(std::wstring_view name);

// The driver's event descriptor and check, for the user of an open handle
// (the message loop polls the descriptor): -1 and nothing for a handle that is
// no device.
int DeviceEventDescriptor(HANDLE device);
void CheckDeviceEvents(HANDLE device);

// Codes a driver sends to the users of its handles, as the printer driver
// sends its printer messages. A listener runs on the thread that made the
// driver send, in the order listeners were added, never while the driver is
// locked: it may call the driver.
using DeviceListener = std::function<void(DWORD code)>;
// Listens to the driver behind an open device handle, for as long as the
// driver lives; -1, with ERROR_INVALID_HANDLE, for a handle that is no device.
int ListenToDevice(HANDLE device, DeviceListener listener);
void StopListening(int token);
void NotifyDeviceListeners(const DeviceDriver& driver, DWORD code);

// Devices that arrive or leave (a cable plugged into a port or pulled): the
// window system tells every top-level window (WM_DEVICECHANGE). Listeners run
// on the announcing thread.
using DeviceChangeListener = std::function<void(std::wstring_view name, bool arrived)>;
int OnDeviceChange(DeviceChangeListener listener);
void RemoveDeviceChangeListener(int token);
void AnnounceDeviceChange(std::wstring_view name, bool arrived);

} // namespace wince
