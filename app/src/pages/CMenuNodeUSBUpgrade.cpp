#include "CMenuNodeUSBUpgrade.h"

#include "MenuPageSupport.h"
#include "MenuingCodes.h"

#include "mfc/CWinApp.h"

IMPLEMENT_DYNAMIC(CMenuNodeUSBUpgrade, CMenuNode)

CMenuNodeUSBUpgrade::CMenuNodeUSBUpgrade(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                         UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeUSBUpgrade::~CMenuNodeUSBUpgrade() = default;

bool CMenuNodeUSBUpgrade::execute()
{
    // Whether there is a drive and an upgrade on it is the main window's to find.
    if (CWnd* main = AfxGetMainWnd()) {
        main->PostMessage(m_nMenuingMsg, MENUING_UPGRADE_FROM_USB, 0);
    }
    return true;
}
