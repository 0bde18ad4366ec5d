#include "CMenuNodeUSBUpgrade.h"

#include "MenuPageSupport.h"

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
    return true;
}
