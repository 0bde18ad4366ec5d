/*
 * A menu node that adds nothing to CMenuNode but the main printer properties and the font, both
 * kept from construction.
 */
#include "CMenuNodeInfo.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeInfo, CMenuNode)

CMenuNodeInfo::CMenuNodeInfo(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                             const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_Font(font)
{
}

CMenuNodeInfo::~CMenuNodeInfo() = default;
