/*
 * A menu item that, when chosen, asks the main window to print either the configuration label or
 * the demo label. It does this by posting the item's menuing message with the matching code and
 * prints nothing itself.
 */
#include "CMenuNodePrintDemoConfigLabel.h"

#include "MenuPageSupport.h"
#include "MenuingCodes.h"

#include "mfc/CWinApp.h"

IMPLEMENT_DYNAMIC(CMenuNodePrintDemoConfigLabel, CMenuNode)

CMenuNodePrintDemoConfigLabel::CMenuNodePrintDemoConfigLabel(PRINT_MENU_TYPE type, CWnd* parentWnd, const RECT& rect,
                                                             int bitmapId, CString caption, UINT menuingMsg,
                                                             const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodePrintDemoConfigLabel::~CMenuNodePrintDemoConfigLabel() = default;

// The main window prints the label later, while the printer is ready; the
// menu stays where it is meanwhile.
bool CMenuNodePrintDemoConfigLabel::execute()
{
    WPARAM code = 0;
    switch (m_nType) {
    case PRINT_CONFIG_LABEL: code = MENUING_PRINT_CONFIG_LABEL; break;
    case PRINT_DEMO_LABEL: code = MENUING_DEMO_LABEL; break;
    // Any other type posts nothing but still reports success, so the menu treats it as handled.
    default: return true;
    }
    if (CWnd* main = AfxGetMainWnd()) {
        // PostMessage only queues the request, so execute returns before any printing starts.
        main->PostMessage(m_nMenuingMsg, code, 0);
    }
    return true;
}
