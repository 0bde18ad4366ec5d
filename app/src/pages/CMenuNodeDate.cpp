#include "CMenuNodeDate.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeDate, CMenuNode)

CMenuNodeDate::CMenuNodeDate(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                             TovraPrinterProperties::EMenuNodeDateType type, CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type)
{
}

CMenuNodeDate::CMenuNodeDate(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                             TovraPrinterProperties::EMenuNodeDateType type, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeDate::~CMenuNodeDate() = default;

bool CMenuNodeDate::execute()
{
    return true;
}
