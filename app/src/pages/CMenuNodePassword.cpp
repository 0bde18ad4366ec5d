#include "CMenuNodePassword.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodePassword, CMenuNode)

CMenuNodePassword::CMenuNodePassword(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                                     const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties())
{
}

CMenuNodePassword::~CMenuNodePassword() = default;

bool CMenuNodePassword::execute()
{
    return true;
}
