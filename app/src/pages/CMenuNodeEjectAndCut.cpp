#include "CMenuNodeEjectAndCut.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeEjectAndCut, CMenuNode)

CMenuNodeEjectAndCut::CMenuNodeEjectAndCut(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                           UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeEjectAndCut::~CMenuNodeEjectAndCut() = default;

bool CMenuNodeEjectAndCut::execute()
{
    return true;
}
