#include "CMenuNodeDiagnostics.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeDiagnostics, CMenuNode)

CMenuNodeDiagnostics::CMenuNodeDiagnostics(DIAGNOSTICS_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                           CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeDiagnostics::~CMenuNodeDiagnostics() = default;

bool CMenuNodeDiagnostics::execute()
{
    return true;
}
