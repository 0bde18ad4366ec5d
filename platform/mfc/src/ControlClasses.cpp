/*
 * Shared helpers for the built-in controls: selecting a window's font, measuring a text line, and
 * sending WM_COMMAND notifications to a control's parent.
 */
#include "ControlClasses.h"

#include "Windowing.h"

#include "mfc/CFont.h"

namespace mfc::detail {

void SelectWindowFont(CDC& dc, const WindowRecord& window)
{
    if (window.font) {
        dc.SelectObject(CFont::FromHandle(window.font));
    }
}

int LineHeight(CDC& dc)
{
    TEXTMETRICW metrics;
    dc.GetTextMetrics(&metrics);
    // Falls back to 12 pixels when the font reports no positive height.
    return metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) : 12;
}

void NotifyParent(const WindowRecord& control, UINT code)
{
    if (control.IsChild()) {
        Send(control.parent->handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control.id), static_cast<WORD>(code)),
             reinterpret_cast<LPARAM>(control.handle));
    }
}

} // namespace mfc::detail
