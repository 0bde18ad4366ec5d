#include "CMenuNodePrintDemoConfigLabel.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodePrintDemoConfigLabel, CMenuNode)

CMenuNodePrintDemoConfigLabel::CMenuNodePrintDemoConfigLabel(PRINT_MENU_TYPE type, CWnd* parentWnd, const RECT& rect,
                                                             int bitmapId, CString caption, UINT menuingMsg,
                                                             const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodePrintDemoConfigLabel::~CMenuNodePrintDemoConfigLabel() = default;

bool CMenuNodePrintDemoConfigLabel::execute()
{
    return true;
}
