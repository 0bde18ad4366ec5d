#include "CMenuNodeEjectAndCut.h"

#include "MenuPageSupport.h"

#include "KZMainWnd.h"
#include "TovraSupport.h"

namespace {

constexpr WPARAM kUncuttableMediaNotification = 1028;

} // namespace

IMPLEMENT_DYNAMIC(CMenuNodeEjectAndCut, CMenuNode)

CMenuNodeEjectAndCut::CMenuNodeEjectAndCut(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                           UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeEjectAndCut::~CMenuNodeEjectAndCut() = default;

// The main window feeds and cuts; media that cannot be cut gets the
// printer's notice instead. Whether it tears plays no part, and an engine
// that cannot be asked is asked to cut.
bool CMenuNodeEjectAndCut::execute()
{
    bool canCut = true;
    bool canTear = true;
    TovraSupport::GetCutTearMediaOptions(canCut, canTear);
    if (canCut) {
        menu_pages::PostToMainWnd(m_nMenuingMsg, MENUING_EJECT_AND_CUT);
    } else {
        menu_pages::PostToMainWnd(PRINTER_APP_MESSAGE, kUncuttableMediaNotification);
    }
    return true;
}
