// CStatic: a static control, a text or a bitmap the user cannot change.
#pragma once

#include "mfc/CWnd.h"
#include "mfc/Gdi.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    using CWnd::Create; // the window's own, beside this one
    // For SS_BITMAP statics; the bitmap stays the caller's. Returns the one before.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
};
