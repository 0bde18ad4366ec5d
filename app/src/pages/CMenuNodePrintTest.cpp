#include "CMenuNodePrintTest.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodePrintTest, CMenuNode)

CMenuNodePrintTest::CMenuNodePrintTest(PRINT_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                       CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodePrintTest::~CMenuNodePrintTest() = default;

bool CMenuNodePrintTest::execute()
{
    return true;
}

// The test pattern joins here.
bool CMenuNodePrintTest::DoPrint()
{
    return false;
}
