/*
 * Paints a window only while holding the LCD lock, which is tried without waiting; if another
 * holder has it, nothing is drawn. PaintAtOnce also skips hidden windows, and draws through GetDC
 * rather than WM_PAINT's CPaintDC.
 */
#include "LcdPainting.h"

#include "mfc/CDC.h"
#include "mfc/CWnd.h"
#include "mfc/WindowDC.h"
#include "wince/Processes.h"

namespace diagnostics {

void PaintOnMessage(CWnd& window, HANDLE lcdLock, const Painter& paint)
{
    const wince::MutexHold lcd(lcdLock, 0);
    if (!lcd) {
        return;
    }
    CPaintDC dc(&window);
    paint(&dc);
}

void PaintAtOnce(CWnd& window, HANDLE lcdLock, const Painter& paint)
{
    if (!window.IsWindowVisible()) {
        return;
    }
    const wince::MutexHold lcd(lcdLock, 0);
    if (!lcd) {
        return;
    }
    CDC* dc = window.GetDC();
    paint(dc);
    window.ReleaseDC(dc);
}

} // namespace diagnostics
