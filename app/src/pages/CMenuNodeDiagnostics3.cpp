/*
 * A diagnostics menu row that keeps its type and menuing message, but whose execute returns true
 * without doing anything.
 */
#include "CMenuNodeDiagnostics3.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeDiagnostics3, CMenuNode)

CMenuNodeDiagnostics3::CMenuNodeDiagnostics3(DIAGNOSTICS_NODE_TYPE type, CWnd* parentWnd, const RECT& rect,
                                             int bitmapId, CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeDiagnostics3::~CMenuNodeDiagnostics3() = default;

// No type is checked here, so every row of this class behaves the same when chosen.
bool CMenuNodeDiagnostics3::execute()
{
    return true;
}
