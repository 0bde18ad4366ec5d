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

bool CMenuNodeCutSetting::execute()
{
    return true;
}
