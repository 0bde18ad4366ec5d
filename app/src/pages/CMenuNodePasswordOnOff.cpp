#include "CMenuNodePasswordOnOff.h"

#include "MenuPageSupport.h"

CMenuNodePasswordOnOff::CMenuNodePasswordOnOff(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                               TovraPrinterProperties::PW_Types type, UINT menuingMsg,
                                               const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type)
{
}

CMenuNodePasswordOnOff::CMenuNodePasswordOnOff(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                               TovraPrinterProperties::PW_Types type, CString value,
                                               const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type)
{
}

CMenuNodePasswordOnOff::~CMenuNodePasswordOnOff() = default;

bool CMenuNodePasswordOnOff::execute()
{
    return true;
}
