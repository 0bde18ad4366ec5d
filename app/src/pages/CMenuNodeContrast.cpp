#include "CMenuNodeContrast.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeContrast, CMenuNode)

CMenuNodeContrast::CMenuNodeContrast(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                                     UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg)
{
    menu_pages::RegisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pContrastNode, this);
}

CMenuNodeContrast::~CMenuNodeContrast()
{
    menu_pages::UnregisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pContrastNode, this);
}

bool CMenuNodeContrast::execute()
{
    return true;
}
