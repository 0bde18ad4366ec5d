// CMenuNodeSensorCalibration: "Calibrate Sensors": Return calibrates the media sensors.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeSensorCalibration : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeSensorCalibration)

public:
    enum EMenuNodeSensorCalibrationType : std::int32_t {
        CALIBRATE_SENSORS = 1,
        CALIBRATE_NONE = 2,
    };

    CMenuNodeSensorCalibration(EMenuNodeSensorCalibrationType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                               CString caption, UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeSensorCalibration() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    EMenuNodeSensorCalibrationType m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;
};
