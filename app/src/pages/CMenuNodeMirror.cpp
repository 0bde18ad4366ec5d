#include "CMenuNodeMirror.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeMirror, CMenuNode)

CMenuNodeMirror::CMenuNodeMirror(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties())
{
}

CMenuNodeMirror::~CMenuNodeMirror() = default;

// The row's index is the mirror setting it chooses; the current one changes
// nothing.
bool CMenuNodeMirror::execute()
{
    if (!m_pPrinterProperties || m_pPrinterProperties->m_nMirror == getIndex()) {
        return true;
    }
    m_pPrinterProperties->SaveMirror(getIndex());
    menu_pages::ShowChoiceInParent(this, m_pPrinterProperties->GetMirrorText());
    return true;
}
