#include "CMenuNodeDefaults.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeDefaults, CMenuNode)

CMenuNodeDefaults::CMenuNodeDefaults(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                                     UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeDefaults::~CMenuNodeDefaults() = default;

// At once, without a question: the settings model refreshes the rows that
// show what it puts back.
bool CMenuNodeDefaults::execute()
{
    if (m_pPrinterProperties) {
        m_pPrinterProperties->RestoreDefaults();
    }
    return true;
}
