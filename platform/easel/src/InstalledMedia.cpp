/*
 * Asks the printer driver for its resolution, printhead width and supply memory cells, and gathers
 * them into an InstalledMedia. Any failed or short answer, or a zero resolution or head width,
 * gives no result. The supply and ribbon amounts are copied out and then zeroed in the cells, so
 * the stored cell bytes stay the same for the same supply as labels print.
 */
#include "InstalledMedia.h"

#include "devices/PrinterDriverCodes.h"
#include "wince/Files.h"

namespace easel {

namespace {

template <class Out>
bool Ask(HANDLE driver, DWORD code, Out& out)
{
    // Success needs the call to succeed and to fill exactly the size of out; a shorter answer
    // counts as failure.
    DWORD returned = 0;
    return DeviceIoControl(driver, code, nullptr, 0, &out, sizeof out, &returned, nullptr) && returned == sizeof out;
}

} // namespace

std::optional<InstalledMedia> ReadInstalledMedia(const CString& deviceName)
{
    const HANDLE driver = CreateFile(deviceName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
    if (driver == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    PrinterInfoRecord info{};
    DWORD head = 0;
    PXAEeprom_Memcell_Data cells{};
    // A failed question skips the ones after it, and the handle is closed either way.
    const bool answered = Ask(driver, IOCTL_PRN_GET_PRINTER_INFO, info) &&
                          Ask(driver, IOCTL_PRN_GET_PRINTHEAD_WIDTH, head) &&
                          Ask(driver, IOCTL_PRN_GET_MEMCELL_DATA, cells);
    CloseHandle(driver);
    if (!answered || info.resolution == 0 || head == 0) {
        return std::nullopt;
    }
    InstalledMedia media;
    media.dpi = static_cast<int>(info.resolution);
    media.printheadDots = static_cast<int>(head);
    media.widthDots = cells.supplyValues[MEMCELL_PRINT_WIDTH_INDEX];
    media.lengthDots = cells.supplyValues[MEMCELL_PRINT_HEIGHT_INDEX];
    media.rotated = (cells.supplyRotation & 1) != 0;
    const BYTE* rgb = cells.supplyBytes;
    // An all-zero colour leaves labelColor at its default.
    if (rgb[0] || rgb[1] || rgb[2]) {
        media.labelColor = RGB(rgb[0], rgb[1], rgb[2]);
    }
    media.supplyStarting = cells.supplyValues[MEMCELL_SUPPLY_STARTING_INDEX];
    media.supplyRemaining = cells.supplyValues[MEMCELL_SUPPLY_REMAINING_INDEX];
    media.ribbonStarting = cells.supplyValues[MEMCELL_RIBBON_STARTING_INDEX];
    media.ribbonRemaining = cells.supplyValues[MEMCELL_RIBBON_REMAINING_INDEX];
    // What names the supplies: the cells without the amounts, which go down
    // as labels print, and the analog readings, which change on their own.
    for (const int amount : {MEMCELL_SUPPLY_STARTING_INDEX, MEMCELL_SUPPLY_REMAINING_INDEX,
                             MEMCELL_RIBBON_STARTING_INDEX, MEMCELL_RIBBON_REMAINING_INDEX}) {
        cells.supplyValues[amount] = 0;
    }
    const auto* bytes = reinterpret_cast<const BYTE*>(&cells);
    // Only the bytes before dieCutReading are kept; that field and any after it are left out.
    media.cells.assign(bytes, bytes + offsetof(PXAEeprom_Memcell_Data, dieCutReading));
    return media;
}

} // namespace easel
