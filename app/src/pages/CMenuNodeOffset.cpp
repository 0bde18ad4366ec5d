#include "CMenuNodeOffset.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeOffset, CMenuNode)

CMenuNodeOffset::CMenuNodeOffset(EMenuNodeOffsetType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                 CString caption, CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_Font(font)
{
}

CMenuNodeOffset::CMenuNodeOffset(EMenuNodeOffsetType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                 CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg), m_nType(type), m_Font(font)
{
}

CMenuNodeOffset::~CMenuNodeOffset() = default;

bool CMenuNodeOffset::execute()
{
    return true;
}
