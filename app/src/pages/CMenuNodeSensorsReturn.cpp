#include "CMenuNodeSensorsReturn.h"

IMPLEMENT_DYNAMIC(CMenuNodeSensorsReturn, CMenuNode)

CMenuNodeSensorsReturn::CMenuNodeSensorsReturn(int type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                               CString caption, CString value, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font), m_nType(type)
{
}

CMenuNodeSensorsReturn::~CMenuNodeSensorsReturn() = default;

bool CMenuNodeSensorsReturn::execute()
{
    return true;
}
