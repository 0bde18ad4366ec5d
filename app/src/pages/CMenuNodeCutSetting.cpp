#include "CMenuNodeCutSetting.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeCutSetting, CMenuNode)

CMenuNodeCutSetting::CMenuNodeCutSetting(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                         UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeCutSetting::~CMenuNodeCutSetting() = default;

// The row's index is the cut setting it chooses; the print server takes a
// new one when it starts again. The current one changes nothing.
bool CMenuNodeCutSetting::execute()
{
    if (!m_pPrinterProperties || m_pPrinterProperties->m_nCutSetting == getIndex()) {
        return true;
    }
    m_pPrinterProperties->SaveCutSetting(getIndex());
    menu_pages::ShowChoiceInParent(this, m_pPrinterProperties->GetCutSettingText());
    menu_pages::PostToMainWnd(m_nMenuingMsg, MENUING_RESTART_PRINT_SERVER);
    return true;
}
