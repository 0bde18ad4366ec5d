#include "LifetimeCounters.h"

#include "TovraSupport.h"

namespace menu_pages {

bool ReadLifetimeCounters(DWORD& cuts, DWORD& printedDots)
{
    return TovraSupport::GetLifetimeInfo(cuts, printedDots) || TovraSupport::GetLifetimeInfo(cuts, printedDots);
}

CString PrintedFeetText(DWORD printedDots, int dpi)
{
    // Whole feet, both divisions truncating; unsigned, as the counter is.
    const DWORD feet = dpi > 0 ? printedDots / static_cast<DWORD>(dpi) / 12 : 0;
    CString text;
    text.Format(L"%u ft", static_cast<unsigned>(feet));
    return text;
}

CString CutCountText(DWORD cuts)
{
    CString text;
    text.Format(L"%u cuts", static_cast<unsigned>(cuts));
    return text;
}

} // namespace menu_pages
