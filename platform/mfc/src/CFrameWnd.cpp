/*
 * Creates a frame window through CWnd::CreateEx with id 0xE900, refusing any named menu.
 */
#include "mfc/CFrameWnd.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       LPCTSTR menuName, DWORD exStyle, void*)
{
    if (menuName && *menuName) {
        return FALSE;
    }
    return CWnd::CreateEx(exStyle, className, title, style, rect, parent, 0xE900);
}
