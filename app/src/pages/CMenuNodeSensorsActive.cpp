#include "CMenuNodeSensorsActive.h"

#include "mfc/CWinApp.h"

IMPLEMENT_DYNAMIC(CMenuNodeSensorsActive, CMenuNode)

BEGIN_MESSAGE_MAP(CMenuNodeSensorsActive, CMenuNode)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CMenuNodeSensorsActive::CMenuNodeSensorsActive(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                                               CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font)
{
}

CMenuNodeSensorsActive::~CMenuNodeSensorsActive() = default;

bool CMenuNodeSensorsActive::execute()
{
    return true;
}

void CMenuNodeSensorsActive::OnKeyDown(UINT key, UINT, UINT)
{
    // A value row takes no key of its own: the list moves as on any other.
    if (CWnd* main = AfxGetMainWnd()) {
        main->SendMessage(WM_KEYDOWN, key, 0);
    }
}
