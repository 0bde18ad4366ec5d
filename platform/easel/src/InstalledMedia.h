// What the printer driver tells of the printer and its supplies: resolution,
// print head, the media loaded and the ribbon, read through the device seam
// ("PRN1:" and its control codes).
#pragma once

#include "mfc/CString.h"
#include "wince/WinTypes.h"

#include <optional>
#include <vector>

namespace easel {

struct InstalledMedia {
    int dpi = 0;
    int printheadDots = 0;
    int widthDots = 0;  // the media's print width, 0 when the cell does not say
    int lengthDots = 0; // ... and its print length
    bool rotated = false; // the media is loaded turned (rotation flag 1)
    COLORREF labelColor = 0x00FFFFFF;
    int supplyStarting = 0;
    int supplyRemaining = 0;
    int ribbonStarting = 0;
    int ribbonRemaining = 0;
    // The memory cells as far as they name the supplies: a change of ribbon
    // or label stock changes them.
    std::vector<BYTE> cells;
};

// Nothing when there is no driver or it does not answer.
std::optional<InstalledMedia> ReadInstalledMedia(const CString& deviceName);

} // namespace easel
