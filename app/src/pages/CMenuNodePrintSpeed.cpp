/*
 * A print speed menu item that plays two roles. As a parent it rebuilds its rows of speeds on each
 * execute. As a row it stores the speed its index stands for and shows the result in the parent's
 * text. Rows are labelled in inches or millimetres per second, depending on which unit object the
 * printer properties currently point at.
 */
#include "CMenuNodePrintSpeed.h"

#include "MenuPageSupport.h"

#include "mfc/Geometry.h"

#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;

} // namespace

IMPLEMENT_DYNAMIC(CMenuNodePrintSpeed, CMenuNode)

CMenuNodePrintSpeed::CMenuNodePrintSpeed(EMenuNodePrintSpeedType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                         CString caption, CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_Font(font)
{
}

CMenuNodePrintSpeed::CMenuNodePrintSpeed(EMenuNodePrintSpeedType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                         CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg), m_nType(type), m_Font(font)
{
}

CMenuNodePrintSpeed::~CMenuNodePrintSpeed() = default;

bool CMenuNodePrintSpeed::execute()
{
    switch (m_nType) {
    case PRINT_SPEED_ITEM:
        CleanNodeList();
        // The old rows are dropped first, so executing again never duplicates them.
        AddPrintSpeedSubNodes(this, CRect(0, 0, m_CurrentRect.right, MENU_ELEMENT_HEIGHT), MENU_ELEMENT_HEIGHT);
        return true;
    case PRINT_SPEED_ROW:
        return ApplySpeed();
    }
    return true;
}

int CMenuNodePrintSpeed::AddPrintSpeedSubNodes(CMenuNode* parent, const RECT& firstRow, int rowHeight)
{
    // Millimetres apply only when properties exist and the current unit is the millimetre unit
    // object itself; anything else falls back to inches.
    const bool millimetres =
        m_pPrinterProperties && m_pPrinterProperties->m_pCurrentUnits == m_pPrinterProperties->m_pMillimetreUnits.get();
    for (int i = 0; i < SPEED_ROW_COUNT; ++i) {
        CString text;
        if (millimetres) {
            // Row i shows (i + 1) inches per second converted and rounded to nearest. Index 0
            // gives floor(25.4 + 0.5) = 25 mmps, and index 1 gives floor(50.8 + 0.5) = 51.
            text.Format(L"%2.0f mmps", std::floor((i + 1) * kMillimetresPerInch + 0.5));
        } else {
            text.Format(L"%d ips", i + 1);
        }
        const CRect rect(0, i * rowHeight, firstRow.right, (i + 1) * rowHeight);
        menu_pages::AppendRevolvingChoice(
            parent, new CMenuNodePrintSpeed(PRINT_SPEED_ROW, m_pParentWnd, rect, 0, text, 0u, m_Font), i);
    }
    // Always reports one, whatever the row count.
    return 1;
}

// The engine is asked again even when the speed is the current one, so the
// item shows what the engine really runs at.
bool CMenuNodePrintSpeed::ApplySpeed()
{
    if (!m_pPrinterProperties) {
        return true;
    }
    // Row index i maps to (i + 1) * 1000, so the third row (index 2) stores 3000. A save is
    // attempted only when this differs from the stored speed, and a failed save returns before the
    // parent's text changes.
    m_nSpeed = static_cast<DWORD>(getIndex() + 1) * 1000u;
    if (static_cast<int>(m_nSpeed) != m_pPrinterProperties->m_nPrintSpeed &&
        !m_pPrinterProperties->SavePrintSpeed(m_nSpeed)) {
        return false;
    }
    menu_pages::ShowChoiceInParent(this, m_pPrinterProperties->FormatPrintSpeed());
    return true;
}
