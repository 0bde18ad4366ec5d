/*
 * Passes only the keyboard-type request on to the print engine's IoControl; every other code sets
 * ERROR_NOT_SUPPORTED, zeroes the returned count when one is given, and fails.
 */
#include "devices/KeyboardDevice.h"

#include "devices/PrinterDriverCodes.h"
#include "wince/Errors.h"

namespace devices {

bool KeyboardDevice::IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned)
{
    if (code == IOCTL_KBD_GET_KEYBOARD_TYPE) {
        return m_engine->IoControl(code, in, inSize, out, outSize, returned);
    }
    if (returned) {
        *returned = 0;
    }
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

} // namespace devices
