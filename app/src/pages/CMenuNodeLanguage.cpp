#include "CMenuNodeLanguage.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeLanguage, CMenuNode)

CMenuNodeLanguage::CMenuNodeLanguage(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                                     const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font), m_nMenuingMsg(menuingMsg),
      m_pPrinterProperties(MainPrinterProperties())
{
    menu_pages::RegisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pLanguageNode, this);
}

CMenuNodeLanguage::~CMenuNodeLanguage()
{
    menu_pages::UnregisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pLanguageNode, this);
}

bool CMenuNodeLanguage::execute()
{
    return true;
}

bool CMenuNodeLanguage::updatetext()
{
    return true;
}
