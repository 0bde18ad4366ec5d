/*
 * Opens device contexts by driver name. CreateDC looks up the named device, backs a new CDC with
 * the whole screen, and stores both in a map keyed by the returned handle. ExtEscape forwards to
 * that handle's driver, and DeleteDC drops the entry, destroying the CDC and releasing the driver.
 */
#include "mfc/DriverDC.h"

#include "mfc/Screen.h"
#include "wince/Devices.h"

#include <map>
#include <memory>
#include <string>

namespace {

struct DriverContext {
    std::unique_ptr<CDC> dc;
    std::shared_ptr<wince::DeviceDriver> driver;
};

std::map<HDC, DriverContext>& DriverContexts()
{
    // Allocated once and never freed, so the map outlives other static objects.
    static auto* contexts = new std::map<HDC, DriverContext>;
    return *contexts;
}

} // namespace

HDC CreateDC(LPCWSTR driver, LPCWSTR, LPCWSTR, const void*)
{
    auto device = driver ? wince::FindDevice(driver) : nullptr;
    if (!device) {
        return nullptr;
    }
    auto dc = std::make_unique<CDC>();
    mfc::Surface& screen = mfc::Screen();
    dc->AttachSurface(screen, POINT{0, 0}, RECT{0, 0, screen.Width(), screen.Height()});
    HDC handle = dc->GetSafeHdc();
    DriverContexts()[handle] = DriverContext{std::move(dc), std::move(device)};
    return handle;
}

BOOL DeleteDC(HDC dc)
{
    return DriverContexts().erase(dc) > 0;
}

int ExtEscape(HDC dc, int escape, int inSize, LPCSTR in, int outSize, LPSTR out)
{
    auto it = DriverContexts().find(dc);
    // Unknown handles and negative buffer sizes return 0 without reaching a driver.
    if (it == DriverContexts().end() || inSize < 0 || outSize < 0) {
        return 0;
    }
    return it->second.driver->Escape(escape, in, inSize, out, outSize);
}
