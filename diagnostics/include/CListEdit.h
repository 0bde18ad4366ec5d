// CListEdit: a list window of labelled numbers, the label at the left of a
// row and its value right-aligned in a value column at the right, as wide as
// the widest minimum or maximum of the rows. Read-only it shows no selection.
#pragma once

#include "CListMenuItems.h"

// One row: the label and the value with its limits.
struct EditRow {
    const wchar_t* label = nullptr;
    int value = 0;
    int minimum = 0;
    int maximum = 0;
};

class CListEdit : public CListMenuItems {
    DECLARE_DYNAMIC(CListEdit)

public:
    // A list over count rows (the caller's, which outlive the window); the
    // window text is "ListEdit" when none is given.
    CListEdit(CWnd* parent, EditRow* rows, int count, const wchar_t* windowText, bool readOnly);

    void DrawItem(CDC* dc, int index, const RECT& rect) override;
    void LayoutList(int width, int height) override;
    // The value of row index, right-aligned in rect.
    virtual void DrawValue(CDC* dc, int index, const RECT& rect);

    const RECT& GetValueColumn() const { return m_rcValueColumn; }

protected:
    // The text a value shows.
    virtual CString ValueText(int index) const;

    RECT m_rcValueColumn{};
    EditRow* m_pRows = nullptr;
    bool m_bReadOnly = false;
};
