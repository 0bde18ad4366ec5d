#include "CMenuNodeUnits.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeUnits, CMenuNode)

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
    return true;
}

bool CMenuNodeUnits::updatetext()
{
    return true;
}

bool CMenuNodeUnits::updateselected()
{
    return true;
}
