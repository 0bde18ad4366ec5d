#include "CMenuNodeErrors.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeErrors, CMenuNode)

CMenuNodeErrors::CMenuNodeErrors(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                                 const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_Font(font)
{
}

CMenuNodeErrors::~CMenuNodeErrors() = default;

bool CMenuNodeErrors::execute()
{
    return true;
}
