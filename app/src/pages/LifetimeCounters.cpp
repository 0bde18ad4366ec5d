/*
 * Reads the printer's lifetime counters and turns them into the texts shown: printed length in
 * whole feet and the cut count.
 */
#include "LifetimeCounters.h"

#include "TovraSupport.h"

namespace menu_pages {

bool ReadLifetimeCounters(DWORD& cuts, DWORD& printedDots)
{
    // The read is tried at most twice, the second call only when the first returns false.
    return TovraSupport::GetLifetimeInfo(cuts, printedDots) || TovraSupport::GetLifetimeInfo(cuts, printedDots);
}

// For example, 7200 dots at 300 dpi give 24 inches, so 2 feet; a dpi of zero or less gives 0.
DWORD PrintedFeet(DWORD printedDots, int dpi)
{
    // Both divisions truncating; unsigned, as the counter is.
    return dpi > 0 ? printedDots / static_cast<DWORD>(dpi) / 12 : 0;
}

CString PrintedFeetText(DWORD printedDots, int dpi)
{
    CString text;
    text.Format(L"%u ft", static_cast<unsigned>(PrintedFeet(printedDots, dpi)));
    return text;
}

CString CutCountText(DWORD cuts)
{
    CString text;
    text.Format(L"%u cuts", static_cast<unsigned>(cuts));
    return text;
}

} // namespace menu_pages
