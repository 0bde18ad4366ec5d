#include "CMenuNodeEnergy.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeEnergy, CMenuNode)

CMenuNodeEnergy::CMenuNodeEnergy(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                                 UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeEnergy::~CMenuNodeEnergy() = default;

bool CMenuNodeEnergy::execute()
{
    return true;
}
