#include "CMenuNodeDefaults.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeDefaults, CMenuNode)

CMenuNodeDefaults::CMenuNodeDefaults(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                                     UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeDefaults::~CMenuNodeDefaults() = default;

bool CMenuNodeDefaults::execute()
{
    return true;
}
