#include "CMenuNodeSensorCalibration.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeSensorCalibration, CMenuNode)

CMenuNodeSensorCalibration::CMenuNodeSensorCalibration(EMenuNodeSensorCalibrationType type, CWnd* parentWnd,
                                                       const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                                                       const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg), m_Font(font)
{
}

CMenuNodeSensorCalibration::~CMenuNodeSensorCalibration() = default;

bool CMenuNodeSensorCalibration::execute()
{
    return true;
}
