// Supply changes: the label brought in line with the media and ribbon that
// the printer reports.
#include "KZMainWnd.h"

float KZMainWnd::DoSupplyChange(bool, bool, float, int, float, int, bool)
{
    return 1.0f;
}

void KZMainWnd::CompareCurrentRibbonColor() {}

void KZMainWnd::WriteColorProfileString(CString, CString, COLORREF, const wchar_t*) {}
