/*
 * A diagnostics menu row that keeps its type, menuing message and font, but whose execute returns
 * true without doing anything.
 */
#include "CMenuNodeDiagnostics2.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeDiagnostics2, CMenuNode)

CMenuNodeDiagnostics2::CMenuNodeDiagnostics2(DIAG_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                             CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg), m_Font(font)
{
}

CMenuNodeDiagnostics2::~CMenuNodeDiagnostics2() = default;

// No type is checked here, so every row of this class behaves the same when chosen.
bool CMenuNodeDiagnostics2::execute()
{
    return true;
}
