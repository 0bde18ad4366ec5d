#include "CMenuNodeMirror.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeMirror, CMenuNode)

CMenuNodeMirror::CMenuNodeMirror(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties())
{
}

CMenuNodeMirror::~CMenuNodeMirror() = default;

bool CMenuNodeMirror::execute()
{
    return true;
}
