#include "CMenuNodeDiagnosticsInfo.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeDiagnosticsInfo, CMenuNode)

CMenuNodeDiagnosticsInfo::CMenuNodeDiagnosticsInfo(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                                   CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_Font(font)
{
}

CMenuNodeDiagnosticsInfo::~CMenuNodeDiagnosticsInfo() = default;

bool CMenuNodeDiagnosticsInfo::execute()
{
    return true;
}
