// KZSupport: static helpers of the library over the printer object and the
// main window's drawing core.
#pragma once

#include "wince/WinTypes.h"

class KZSupport {
public:
    // Copies the printer's 255-byte KTR block into the registry ("Software\RHK",
    // KTR, "data") and saves it; with updateView the drawing core then takes
    // the label's orientation as the printer's and reads the printer's status.
    static void UpdatePrinterDataFromFirmwareToRegistry(bool updateView, bool fullStatus);
    // The sensor potentiometers of the model; 1, 1, 1 without a driver.
    static void GetSensorValues(UINT& first, UINT& second, UINT& third);
    // The printer's four margins in inches, or millimetres when metric is
    // asked and the core's scale is metric; 0 while the resolution is unknown.
    static void GetLabelSupplyMargins(float margins[4], bool metric);
    // Printer messages go to no window.
    static void ClearMainWnd();
};
