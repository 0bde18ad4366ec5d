// The simulated devices of the panel, registered in wince's device table:
// "PRN1:" (the print engine), "KBD1:" (keyboard), "LPT1:" (the port) and the
// LCD controller's display driver "nt75451_lib.dll".
#pragma once

#include "devices/DisplayDriver.h"
#include "devices/PortDevice.h"
#include "devices/PrintEngine.h"

namespace devices {

// Registers the four devices. It is also done when the library loads, so
// that drivers opened during static initialisation find them; but the linker
// leaves out a library that nothing calls, so a program calls this first in
// main, and a library that opens the drivers while it loads must link this
// one as its own dependency. A test that replaced a device puts them all back.
void InstallDevices();

// The process's print engine, display driver and printer port, as registered.
PrintEngine& Printer();
DisplayDriver& Display();
PortDevice& Port();

// A descriptor that becomes readable when a user's file of the device folder
// changes (inotify); the message loop polls it (through the printer driver's
// handle: wince::DeviceEventDescriptor) and then calls DispatchDeviceEvents,
// which sends the printer messages of new conditions to the driver's
// listeners and announces the port's cable plugged in or pulled out.
int DeviceEventDescriptor();
void DispatchDeviceEvents();

} // namespace devices
