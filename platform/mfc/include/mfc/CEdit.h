// CEdit: an edit control; selections run from a start to an end position,
// and what is typed replaces the selection.
#pragma once

#include "mfc/CWnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create; // the window's own, beside this one
    // An end of -1 is the end of the text; a start of -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void SetSel(DWORD selection, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    DWORD GetSel() const;
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
    void SetLimitText(UINT limit);
    void LimitText(int limit = 0) { SetLimitText(static_cast<UINT>(limit)); }
};
