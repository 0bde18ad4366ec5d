/*
 * A menu row that chooses the printer's units, inches or millimetres, then refreshes every text
 * that depends on them: the parent row's units name and default index, and the print speed and
 * both offset rows of the main menu when that menu has them. The constructor stores the row in the
 * printer properties' units hook and the destructor clears that hook only while it still holds
 * this row. execute changes the mode as needed and then runs updatetext, which reads the mode back
 * from the properties.
 */
#include "CMenuNodeUnits.h"

#include "CMenuNodeOffset.h"
#include "CMenuNodePrintSpeed.h"
#include "CTovraMainWnd.h"
#include "CTovraMenu.h"
#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeUnits, CMenuNode)

namespace {

// The menu's row, when the tree has one (a partial interface has neither the
// speed nor the offset rows).
void ShowValue(CMenuNode* row, const CString& text)
{
    if (row) {
        row->setCurrentMenuItemText(text);
    }
}

} // namespace

CMenuNodeUnits::CMenuNodeUnits(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                               const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font), m_nMenuingMsg(menuingMsg),
      m_pPrinterProperties(MainPrinterProperties())
{
    menu_pages::RegisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pUnitsNode, this);
}

CMenuNodeUnits::~CMenuNodeUnits()
{
    menu_pages::UnregisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pUnitsNode, this);
}

bool CMenuNodeUnits::execute()
{
    // Row 0 is inches, row 1 millimetres.
    if (m_pPrinterProperties && (getIndex() == 1) != m_pPrinterProperties->IsMillimetreMode()) {
        // ToggleUnits flips the mode, so it runs only when the chosen row and the current mode
        // disagree; choosing row 1 while already in millimetres changes nothing.
        m_pPrinterProperties->ToggleUnits();
    }
    updatetext();
    return true;
}

bool CMenuNodeUnits::updatetext()
{
    CMenuNode* units = getParentMenuNode();
    // Without properties or a parent row there is nothing to show, yet the call still reports
    // true.
    if (!m_pPrinterProperties || !units) {
        return true;
    }
    TovraPrinterProperties& settings = *m_pPrinterProperties;
    CTovraMainWnd* main = TovraMainWnd();
    CTovraMenu* menu = main ? main->TovraMenu() : nullptr;
    units->setCurrentMenuItemText(settings.GetUnitsName());
    if (menu) {
        ShowValue(menu->m_pPrintSpeedNode, settings.FormatPrintSpeed());
    }
    // The default index follows the mode, 1 for millimetres and 0 for inches, the same row order
    // execute reads.
    units->setDefIndex(settings.IsMillimetreMode() ? 1 : 0);
    if (menu) {
        ShowValue(menu->m_pHorzOffsetNode, settings.FormatOffset(false));
        ShowValue(menu->m_pVertOffsetNode, settings.FormatOffset(true));
    }
    return true;
}

bool CMenuNodeUnits::updateselected()
{
    // The selection shown is on the parent row, so that is the row deselected.
    if (CMenuNode* units = getParentMenuNode()) {
        units->Deselect();
    }
    return true;
}
