/*
 * Shows rows of numbers as a list, with labels on the left and values right-aligned in a column on
 * the right. A read-only list draws no selection highlight.
 */
#include "CListEdit.h"

#include "mfc/CDC.h"

#include <vector>

IMPLEMENT_DYNAMIC(CListEdit, CListMenuItems)

namespace {

CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace

CListEdit::CListEdit(CWnd* parent, EditRow* rows, int count, const wchar_t* windowText, bool readOnly)
    : CListMenuItems(parent, nullptr, count, windowText ? windowText : L"ListEdit"), m_pRows(rows),
      m_bReadOnly(readOnly)
{
    m_bNoHighlight = readOnly;
}

void CListEdit::LayoutList(int width, int height)
{
    CListMenuItems::LayoutList(width, height);
    // The value column is as wide as the widest minimum or maximum text, so any value in range
    // fits; limits of 0 and 7000, for example, size it for "7000".
    std::vector<CString> limits;
    for (int i = 0; i < m_nCount; ++i) {
        limits.push_back(Number(m_pRows[i].minimum));
        limits.push_back(Number(m_pRows[i].maximum));
    }
    m_rcValueColumn = SplitValueColumn(WidestText(limits));
}

CString CListEdit::ValueText(int index) const
{
    return Number(m_pRows[index].value);
}

void CListEdit::DrawItem(CDC* dc, int index, const RECT& rect)
{
    DrawLabel(dc, m_pRows[index].label, rect);
    DrawValue(dc, index, ValuePart(rect, m_rcValueColumn));
}

void CListEdit::DrawValue(CDC* dc, int index, const RECT& rect)
{
    DrawRowText(dc, ValueText(index), rect, DT_RIGHT);
}
