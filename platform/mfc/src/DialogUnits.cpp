/*
 * Converts dialog-template coordinates to pixels using base units scaled from the template font's
 * point size. It then creates each template control as a visible child of the dialog at those
 * pixels.
 */
#include "DialogUnits.h"

#include "Windowing.h"

#include <algorithm>

namespace mfc::detail {

namespace {

// Rounds a * b / c to the nearest integer, halves away from zero.
int MulDivRound(int a, int b, int c)
{
    // The product is formed in 64 bits so a coordinate times a base unit cannot overflow int; e.g.
    // a=7, b=6, c=4 gives (42+2)/4 = 11, and a=-7 gives (-42-2)/4 = -11.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

DialogUnits::DialogUnits(int pointSize)
{
    // A non-positive point size falls back to 8; e.g. 10 points gives base units (60+4)/8 = 8 and
    // (120+4)/8 = 15.
    const int size = pointSize > 0 ? pointSize : 8;
    m_baseX = std::max(1, MulDivRound(6, size, 8));
    m_baseY = std::max(1, MulDivRound(12, size, 8));
}

CRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const
{
    // Horizontal units are quarters of baseX and vertical units eighths of baseY; right and bottom
    // add the separately rounded size, so a control's pixel size does not depend on its position.
    const int left = MulDivRound(x, m_baseX, 4);
    const int top = MulDivRound(y, m_baseY, 8);
    return CRect(left, top, left + MulDivRound(cx, m_baseX, 4), top + MulDivRound(cy, m_baseY, 8));
}

HWND CreateTemplateControl(HWND dialog, const DialogControl& control, const DialogUnits& units)
{
    const CRect rect = units.ToPixels(control.x, control.y, control.cx, control.cy);
    DWORD style = control.style | WS_CHILD | WS_VISIBLE;
    // As a resource compiler does: edits and buttons are tab stops.
    if (IsClassName(control.className, L"EDIT") || IsClassName(control.className, L"BUTTON")) {
        style |= WS_TABSTOP;
    }
    CREATESTRUCT cs;
    cs.lpszClass = control.className.c_str();
    cs.lpszName = control.text.c_str();
    cs.style = static_cast<LONG>(style);
    cs.dwExStyle = control.exStyle;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.hwndParent = dialog;
    // The control gets its template id and a plain CWnd object.
    return CreateWindowFor(new CWnd, cs, static_cast<UINT>(control.id), true);
}

} // namespace mfc::detail
