// The "STATIC" window class: a text (or a bitmap with SS_BITMAP) in the
// control's font, black on white.
#include "ControlClasses.h"

#include "mfc/CBitmap.h"

namespace mfc::detail {

namespace {

struct StaticData : ClassData {
    HBITMAP image = nullptr;
};

UINT TextFormat(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    // The type bits are compared whole, so a type other than SS_CENTER or SS_RIGHT adds no
    // alignment flag (left). SS_RIGHT | SS_NOPREFIX gives DT_EXPANDTABS | DT_RIGHT | DT_WORDBREAK
    // | DT_NOPREFIX.
    if ((style & SS_TYPEMASK) == SS_CENTER) {
        format |= DT_CENTER;
    } else if ((style & SS_TYPEMASK) == SS_RIGHT) {
        format |= DT_RIGHT;
    }
    format |= (style & SS_CENTERIMAGE) ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK;
    if (style & SS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    return format;
}

void Paint(WindowRecord& window)
{
    CDC dc;
    PAINTSTRUCT ps;
    BeginPaintOn(dc, window, ps);
    CRect client = window.ClientRect();
    // The whole client area is cleared first, so white shows around a smaller bitmap, or alone
    // when no image is set.
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if ((window.style & SS_TYPEMASK) == SS_BITMAP) {
        if (HBITMAP image = DataOf<StaticData>(window).image) {
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            CBitmap* bitmap = CBitmap::FromHandle(image);
            memory.SelectObject(bitmap);
            const CSize size = bitmap->GetSize();
            // The bitmap is copied at its own size from the top-left corner, not scaled to the
            // client.
            dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
        }
        // A bitmap-type static never draws its text, even without an image.
        return;
    }
    SelectWindowFont(dc, window);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(CString(window.text), &client, TextFormat(window.style));
}

class StaticClass : public WindowClass {
public:
    LRESULT Proc(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT:
            Paint(window);
            return 0;
        // Whatever wParam says, lParam is taken as a bitmap handle. The static repaints, and the
        // caller gets back the previous handle.
        case STM_SETIMAGE: {
            HBITMAP& image = DataOf<StaticData>(window).image;
            HBITMAP old = image;
            image = reinterpret_cast<HBITMAP>(lParam);
            Invalidate(window, nullptr, true);
            return reinterpret_cast<LRESULT>(old);
        }
        case STM_GETIMAGE:
            return reinterpret_cast<LRESULT>(DataOf<StaticData>(window).image);
        default:
            return WindowClass::Proc(window, message, wParam, lParam);
        }
    }
    UINT DialogCode(WindowRecord&) override { return DLGC_STATIC; }
};

const bool g_registered = RegisterBuiltInClass<StaticClass>(L"STATIC");

} // namespace

} // namespace mfc::detail
