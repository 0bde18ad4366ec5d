// The print engine's lifetime counters as the Info list shows them: the
// printed length in whole feet and the number of cuts.
#pragma once

#include "mfc/CString.h"
#include "wince/WinTypes.h"

namespace menu_pages {

// Reads the counters; a first read can fail right after start-up, so a
// failed one is tried once more. False when both failed (the counts are then
// left as the caller set them).
bool ReadLifetimeCounters(DWORD& cuts, DWORD& printedDots);
// Dot rows over the resolution, in whole feet; no resolution (0 dpi) counts
// as no length.
DWORD PrintedFeet(DWORD printedDots, int dpi);
// "333 ft".
CString PrintedFeetText(DWORD printedDots, int dpi);
// "12 cuts".
CString CutCountText(DWORD cuts);

} // namespace menu_pages
