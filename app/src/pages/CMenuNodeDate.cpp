/*
 * Menu rows for the printer clock. Each row carries a date or time type. Leaf rows set one part of
 * the clock from their index in the list, and the date and time entry rows paint the whole date or
 * time as their value. After a change, execute finds the sibling rows that depend on it by type
 * and refreshes their text. OnPaint sets a value mode only for the one base paint and returns it
 * to 0 afterwards.
 */
#include "CMenuNodeDate.h"

#include "MenuPageSupport.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CMenuNodeDate, CMenuNode)

CMenuNodeDate::CMenuNodeDate(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                             TovraPrinterProperties::EMenuNodeDateType type, CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type)
{
}

CMenuNodeDate::CMenuNodeDate(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                             TovraPrinterProperties::EMenuNodeDateType type, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeDate::~CMenuNodeDate() = default;

// A choice sets its part of the printer clock (or the clock format) and
// shows the part's new text on the row above the list. The rows beside that
// one which the choice changes follow at once: the hour after a new format,
// the day after a new month or year (a day the month lacks became its last).
bool CMenuNodeDate::execute()
{
    using Props = TovraPrinterProperties;
    // Only the types from TIME_FORMAT through TIME_SECOND are chosen from a list. Entry rows, any
    // other type, or a missing settings model return false.
    if (!m_pPrinterProperties || m_nType < Props::TIME_FORMAT || m_nType > Props::TIME_SECOND) {
        return false;
    }
    // SetClock takes the row's position in its list as the new value and returns the text for that
    // part.
    const CString text = m_pPrinterProperties->SetClock(m_nType, getIndex());
    CMenuNode* owner = getParentMenuNode();
    // The branch is the grandparent: this row's list belongs to an entry row, and the branch holds
    // the entry rows. A missing level leaves the pointer null.
    CMenuNode* branch = owner ? owner->getParentMenuNode() : nullptr;
    if (m_nType == Props::TIME_FORMAT) {
        // The hour row sits under the time entry row, so it is found in two lookups. A null at
        // either step makes RefreshRow do nothing.
        RefreshRow(RowOfType(RowOfType(branch, Props::TIME_ENTRY), Props::TIME_HOUR), Props::TIME_HOUR);
    } else if (m_nType == Props::DATE_MONTH || m_nType == Props::DATE_YEAR) {
        RefreshRow(RowOfType(branch, Props::DATE_DAY), Props::DATE_DAY);
    }
    menu_pages::ShowChoiceInParent(this, text);
    return true;
}

// This searches the owner's list in order and returns the first date row of the given type. Rows
// of other classes are skipped. A null owner or no match gives null.
CMenuNode* CMenuNodeDate::RowOfType(CMenuNode* owner, TovraPrinterProperties::EMenuNodeDateType type)
{
    if (!owner) {
        return nullptr;
    }
    NodeList* rows = owner->GetMenuList();
    for (POSITION pos = rows->GetHeadPosition(); pos;) {
        CMenuNode* row = rows->GetNext(pos);
        auto* date = dynamic_cast<CMenuNodeDate*>(row);
        if (date && date->m_nType == type) {
            return row;
        }
    }
    return nullptr;
}

void CMenuNodeDate::RefreshRow(CMenuNode* row, TovraPrinterProperties::EMenuNodeDateType type)
{
    if (row) {
        row->setCurrentMenuItemText(m_pPrinterProperties->FormatDateTimeItem(type, false));
    }
}

// The settings pointer is read again from the main properties, replacing the one taken at
// construction.
void CMenuNodeDate::Init()
{
    m_pPrinterProperties = MainPrinterProperties();
}

void CMenuNodeDate::OnPaint()
{
    using Props = TovraPrinterProperties;
    if (m_pPrinterProperties) {
        if (m_nType == Props::DATE_ENTRY || m_nType == Props::TIME_ENTRY) {
            // The value mode and stored text are set just for the CMenuNode::OnPaint call below.
            m_nValueMode = 1;
            m_strStoredText = m_pPrinterProperties->FormatDateTimeItem(
                m_nType == Props::DATE_ENTRY ? Props::DATE_TEXT : Props::TIME_TEXT, false);
        } else if (m_nType == Props::TIME_HOUR && m_pPrinterProperties->m_b12HourClock) {
            m_nValueMode = 2;
            // On a 12-hour clock, the hour row paints its caption converted by format12Hr.
            m_strStoredText = format12Hr(GetCaption());
        }
    }
    CMenuNode::OnPaint();
    // The mode goes back to 0, so only this paint uses the stored text.
    m_nValueMode = 0;
}

CString CMenuNodeDate::format12Hr(CString hour)
{
    // For example, "13" gives "01 PM", "12" gives "12 PM", "00" gives "00 AM" and "09" gives "09
    // AM". A caption without digits reads as 0 and gives "00 AM".
    const int h = static_cast<int>(std::wcstol(hour.GetString(), nullptr, 10));
    CString text;
    if (h >= 13) {
        text.Format(L"%02d PM", h - 12);
    } else if (h == 12) {
        text.Format(L"%02d PM", 12);
    } else {
        text.Format(L"%02d AM", h);
    }
    return text;
}
