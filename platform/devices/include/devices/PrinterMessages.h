// Where the print engine's printer messages go: hooks that the printer object
// of the window layer connects, to post each code to its messaging window.
#pragma once

#include "wince/WinTypes.h"

#include <functional>

namespace devices {

using PrinterMessageHook = std::function<void(UINT code)>;

// Hooks are called on the thread whose call made the engine send the code
// (a driver request, DispatchDeviceEvents or the test API), in the order
// they were added, never while the engine is locked: a hook may call the
// engine. Returns a token for RemovePrinterMessageHook.
int OnPrinterMessage(PrinterMessageHook hook);
void RemovePrinterMessageHook(int token);

// Calls every hook with the code.
void NotifyPrinterMessage(UINT code);

} // namespace devices
