// CPrinterInfo: the list "Printer Info", four rows ("Version", "Printed",
// "Cuts", "Last Errors") whose values this program does not read: they stay
// empty. Return does nothing.
#pragma once

#include "CListMenuItems.h"

class CPrinterInfo : public CListMenuItems {
    DECLARE_DYNAMIC(CPrinterInfo)

public:
    static constexpr int ROW_COUNT = 4;

    CPrinterInfo(CWnd* parent, const wchar_t* windowText);

    void RunSelectedItem() override;
    void DrawItem(CDC* dc, int index, const RECT& rect) override;
    void LayoutList(int width, int height) override;
    virtual void DrawValue(CDC* dc, int index, const RECT& rect);

    const CString& GetValue(int row) const { return m_Values[row]; }

private:
    RECT m_rcValueColumn{};
    CString m_Values[ROW_COUNT];
};
