#include "CMenuNodePrintSpeed.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodePrintSpeed, CMenuNode)

CMenuNodePrintSpeed::CMenuNodePrintSpeed(EMenuNodePrintSpeedType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                         CString caption, CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_Font(font)
{
}

CMenuNodePrintSpeed::CMenuNodePrintSpeed(EMenuNodePrintSpeedType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                         CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg), m_nType(type), m_Font(font)
{
}

CMenuNodePrintSpeed::~CMenuNodePrintSpeed() = default;

bool CMenuNodePrintSpeed::execute()
{
    return true;
}
