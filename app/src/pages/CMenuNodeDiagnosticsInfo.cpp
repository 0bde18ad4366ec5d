/*
 * An info row that, when chosen, reads the lifetime cut and printed-dot counters and the printer's
 * DPI, then writes their texts into the menu's printed and cuts rows.
 */
#include "CMenuNodeDiagnosticsInfo.h"

#include "CTovraMainWnd.h"
#include "CTovraMenu.h"
#include "LifetimeCounters.h"
#include "MenuPageSupport.h"

#include "easel/YInterface.h"

IMPLEMENT_DYNAMIC(CMenuNodeDiagnosticsInfo, CMenuNodeInfo)

CMenuNodeDiagnosticsInfo::CMenuNodeDiagnosticsInfo(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                                   CString value, const LOGFONTW& font)
    : CMenuNodeInfo(parentWnd, rect, bitmapId, caption, value, font)
{
}

CMenuNodeDiagnosticsInfo::~CMenuNodeDiagnosticsInfo() = default;

bool CMenuNodeDiagnosticsInfo::execute()
{
    CTovraMainWnd* main = TovraMainWnd();
    CTovraMenu* menu = main ? main->TovraMenu() : nullptr;
    // With no main window or menu, no text changes, but true is still returned.
    if (!menu) {
        return true;
    }
    // Both stay 0 when neither read answers.
    DWORD cuts = 0;
    DWORD printedDots = 0;
    menu_pages::ReadLifetimeCounters(cuts, printedDots);
    const YInterface* drawing = main->GetESControl()->GetYInterface();
    // Without a drawing interface, the DPI passed to PrintedFeetText is 0.
    const int dpi = drawing ? drawing->GetPrinterDPI() : 0;
    // The rows repaint when their list is shown.
    if (menu->m_pPrintedNode) {
        menu->m_pPrintedNode->setCurrentMenuItemText(menu_pages::PrintedFeetText(printedDots, dpi));
    }
    if (menu->m_pCutsNode) {
        menu->m_pCutsNode->setCurrentMenuItemText(menu_pages::CutCountText(cuts));
    }
    return true;
}
