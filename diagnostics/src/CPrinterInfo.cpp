/*
 * Shows four labelled rows, from Version to Last Errors, with their texts from m_Values
 * right-aligned in a column as wide as the widest value. Return does nothing on this list.
 */
#include "CPrinterInfo.h"

#include "mfc/CDC.h"

IMPLEMENT_DYNAMIC(CPrinterInfo, CListMenuItems)

namespace {

constexpr const wchar_t* kLabels[CPrinterInfo::ROW_COUNT] = {L"Version", L"Printed", L"Cuts", L"Last Errors"};

} // namespace

CPrinterInfo::CPrinterInfo(CWnd* parent, const wchar_t* windowText)
    : CListMenuItems(parent, nullptr, ROW_COUNT, windowText)
{
}

void CPrinterInfo::RunSelectedItem() {}

void CPrinterInfo::LayoutList(int width, int height)
{
    CListMenuItems::LayoutList(width, height);
    m_rcValueColumn = SplitValueColumn(WidestText(m_Values));
}

void CPrinterInfo::DrawItem(CDC* dc, int index, const RECT& rect)
{
    DrawRowText(dc, kLabels[index], rect, DT_LEFT);
    DrawValue(dc, index, ValuePart(rect, m_rcValueColumn));
}

void CPrinterInfo::DrawValue(CDC* dc, int index, const RECT& rect)
{
    DrawRowText(dc, m_Values[index], rect, DT_RIGHT);
}
