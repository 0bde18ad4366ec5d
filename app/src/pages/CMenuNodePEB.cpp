#include "CMenuNodePEB.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodePEB, CMenuNode)

CMenuNodePEB::CMenuNodePEB(PEB_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                           CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_Font(font)
{
}

CMenuNodePEB::~CMenuNodePEB() = default;

bool CMenuNodePEB::execute()
{
    return true;
}
