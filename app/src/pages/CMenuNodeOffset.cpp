/*
 * Menu node for the horizontal and vertical offsets. An item node rebuilds its list of rows on
 * execute, one per offset entry as formatted by the printer properties, and preselects the stored
 * offset. A row node treats its index as the offset to store, saves it only when it differs, and
 * then shows the formatted offset in its parent.
 */
#include "CMenuNodeOffset.h"

#include "MenuPageSupport.h"

#include "mfc/Geometry.h"

IMPLEMENT_DYNAMIC(CMenuNodeOffset, CMenuNode)

CMenuNodeOffset::CMenuNodeOffset(EMenuNodeOffsetType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                 CString caption, CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_Font(font)
{
}

CMenuNodeOffset::CMenuNodeOffset(EMenuNodeOffsetType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                 CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg), m_nType(type), m_Font(font)
{
}

CMenuNodeOffset::~CMenuNodeOffset() = default;

bool CMenuNodeOffset::execute()
{
    switch (m_nType) {
    case OFFSET_HORIZONTAL_ITEM:
    case OFFSET_VERTICAL_ITEM:
        CleanNodeList();
        // Rows are rebuilt each time and span the current rect's width.
        AddOffsetSubNodes(this, CRect(0, 0, m_CurrentRect.right, MENU_ELEMENT_HEIGHT), MENU_ELEMENT_HEIGHT);
        return true;
    case OFFSET_HORIZONTAL_ROW:
    case OFFSET_VERTICAL_ROW:
        return ApplyOffset();
    }
    return true;
}

int CMenuNodeOffset::AddOffsetSubNodes(CMenuNode* parent, const RECT& firstRow, int rowHeight)
{
    if (!m_pPrinterProperties) {
        // Returns 1 whether or not rows were added.
        return 1;
    }
    const bool vertical = IsVertical();
    const EMenuNodeOffsetType rowType = vertical ? OFFSET_VERTICAL_ROW : OFFSET_HORIZONTAL_ROW;
    for (int i = 0; i < TovraPrinterProperties::OFFSET_ENTRY_COUNT; ++i) {
        // Row i spans i*rowHeight to (i+1)*rowHeight, so with a height of 30, row 2 covers 60 to
        // 90. Only the right edge of firstRow is used.
        const CRect rect(0, i * rowHeight, firstRow.right, (i + 1) * rowHeight);
        const CString text = m_pPrinterProperties->FormatOffsetEntry(i);
        // Each row is appended with its position i as its choice.
        menu_pages::AppendRevolvingChoice(parent, new CMenuNodeOffset(rowType, m_pParentWnd, rect, 0, text, 0u, m_Font),
                                          i);
    }
    // The stored offset becomes the parent's default index, so the list opens on it.
    parent->setDefIndex(vertical ? m_pPrinterProperties->m_nVertOffset : m_pPrinterProperties->m_nHorzOffset);
    return 1;
}

// The current offset writes nothing but still refreshes the item's text.
bool CMenuNodeOffset::ApplyOffset()
{
    if (!m_pPrinterProperties) {
        return true;
    }
    const bool vertical = IsVertical();
    const int current = vertical ? m_pPrinterProperties->m_nVertOffset : m_pPrinterProperties->m_nHorzOffset;
    if (getIndex() != current && !m_pPrinterProperties->SaveOffset(vertical, getIndex())) {
        // A failed save returns false and leaves the parent's text unchanged.
        return false;
    }
    menu_pages::ShowChoiceInParent(this, m_pPrinterProperties->FormatOffset(vertical));
    return true;
}
