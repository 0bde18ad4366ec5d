#include "CMenuNodeSensorsActive.h"

IMPLEMENT_DYNAMIC(CMenuNodeSensorsActive, CMenuNode)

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
