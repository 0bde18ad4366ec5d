/*
 * A menu row that keeps a sensor value on screen when chosen. It stops the standby timer and, for
 * types 0 and 1, also sets the scroll and exit hints.
 */
#include "CMenuNodeSensorsReturn.h"

#include "CMenuNodeSensors.h"
#include "CTovraMainWnd.h"
#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeSensorsReturn, CMenuNode)

CMenuNodeSensorsReturn::CMenuNodeSensorsReturn(int type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                               CString caption, CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font), m_nType(type)
{
}

CMenuNodeSensorsReturn::~CMenuNodeSensorsReturn() = default;

bool CMenuNodeSensorsReturn::execute()
{
    // The value stays on screen until Left, which starts standby again.
    if (m_nType == 0 || m_nType == 1) {
        CMenuNodeSensors::HoldValuesOnScreen();
    } else if (CTovraMainWnd* main = TovraMainWnd()) {
        main->StopStandbyTimer();
    }
    return true;
}
