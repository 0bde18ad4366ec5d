#include "CMenuNodeSleepInterval.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeSleepInterval, CMenuNode)

CMenuNodeSleepInterval::CMenuNodeSleepInterval(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                               UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font), m_nMenuingMsg(menuingMsg),
      m_pPrinterProperties(MainPrinterProperties())
{
    menu_pages::RegisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pSleepIntervalNode, this);
}

CMenuNodeSleepInterval::~CMenuNodeSleepInterval()
{
    menu_pages::UnregisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pSleepIntervalNode, this);
}

bool CMenuNodeSleepInterval::execute()
{
    return true;
}

bool CMenuNodeSleepInterval::updatetext()
{
    return true;
}
