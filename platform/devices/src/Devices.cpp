/*
 * Makes one print engine, one display driver and one port device for the process, each on first
 * use through a function-local static, and registers them under their device names. Printer,
 * Display and Port return the very objects the registered drivers use. The keyboard device is made
 * at registration and given the shared engine.
 */
#include "devices/Devices.h"

#include "devices/KeyboardDevice.h"
#include "devices/PortDevice.h"

#include <memory>

namespace devices {

namespace {

std::shared_ptr<PrintEngine> TheEngine()
{
    static const auto engine = std::make_shared<PrintEngine>();
    return engine;
}

std::shared_ptr<DisplayDriver> TheDisplay()
{
    static const auto display = std::make_shared<DisplayDriver>();
    return display;
}

std::shared_ptr<PortDevice> ThePort()
{
    static const auto port = std::make_shared<PortDevice>();
    return port;
}

// Drivers opened while the programs' libraries load must find the devices.
[[maybe_unused]] const bool kInstalled = (InstallDevices(), true);

} // namespace

void InstallDevices()
{
    wince::RegisterDevice(L"PRN1:", TheEngine());
    wince::RegisterDevice(L"KBD1:", std::make_shared<KeyboardDevice>(TheEngine()));
    wince::RegisterDevice(PortDevice::kName, ThePort());
    wince::RegisterDevice(L"nt75451_lib.dll", TheDisplay());
}

PrintEngine& Printer()
{
    return *TheEngine();
}

DisplayDriver& Display()
{
    return *TheDisplay();
}

PortDevice& Port()
{
    return *ThePort();
}

} // namespace devices
