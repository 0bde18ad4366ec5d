// CFrameWnd: a frame window, the host of a view. Here it is a plain window
// that its owner places in a control's rectangle; it has no menu, toolbar or
// document.
#pragma once

#include "mfc/CWnd.h"

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd() = default;

    // A menu name is refused (the panel has no menus); the frame's id is
    // AFX_IDW_PANE_FIRST's neighbour, 0xE900, as MFC gives frames.
    virtual BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent = nullptr,
                        LPCTSTR menuName = nullptr, DWORD exStyle = 0, void* context = nullptr);
    using CWnd::Create;
};
