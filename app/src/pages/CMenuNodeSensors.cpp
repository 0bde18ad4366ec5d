#include "CMenuNodeSensors.h"

IMPLEMENT_DYNAMIC(CMenuNodeSensors, CMenuNode)

bool CMenuNodeSensors::m_bSensorMonitor = false;
CMenuNode* CMenuNodeSensors::m_pSensorNodes[SENSOR_ROWS] = {};

CMenuNodeSensors::CMenuNodeSensors(SENSOR_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                   CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font), m_nType(type),
      m_nMenuingMsg(menuingMsg), m_Font(font)
{
}

CMenuNodeSensors::~CMenuNodeSensors() = default;

bool CMenuNodeSensors::execute()
{
    return true;
}
