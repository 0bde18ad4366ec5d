#include "CMenuNodeCommunications.h"

#include "MenuPageSupport.h"

CMenuNodeCommunications::CMenuNodeCommunications(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                                 TovraPrinterProperties::PrinterConnectionSettings::COMM_Types type,
                                                 UINT ignored, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type)
{
    menu_pages::RegisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pCommunicationsNode, this);
}

CMenuNodeCommunications::CMenuNodeCommunications(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                                 TovraPrinterProperties::PrinterConnectionSettings::COMM_Types type,
                                                 CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type)
{
    menu_pages::RegisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pCommunicationsNode, this);
}

CMenuNodeCommunications::~CMenuNodeCommunications()
{
    menu_pages::UnregisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pCommunicationsNode, this);
}

bool CMenuNodeCommunications::execute()
{
    return true;
}

bool CMenuNodeCommunications::updatetext()
{
    return true;
}
