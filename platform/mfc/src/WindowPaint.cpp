#include "WindowPaint.h"

#include "WindowTree.h"

namespace mfc::detail {

bool TakePaint(MSG& msg)
{
    for (WindowRecord* window : PaintingOrder()) {
        window->frameDirty = false;
        if (!window->update.IsRectEmpty()) {
            msg = MSG{};
            msg.hwnd = window->handle;
            msg.message = WM_PAINT;
            return true;
        }
    }
    return false;
}

} // namespace mfc::detail
