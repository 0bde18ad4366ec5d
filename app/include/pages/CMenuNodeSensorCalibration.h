// CMenuNodeSensorCalibration: "Calibrate Sensors": Return leads through the
// two calibration runs of the media sensors.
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

    // Calibrate Sensors: the instructions, a run without media, more
    // instructions and a run with media, each run's result shown; a step not
    // confirmed ends it with the cancel text.
    bool execute() override;
    // One calibration run each (modes 7 and 24); the result is m_strInstructTxt.
    void CalibrateSensors1();
    void CalibrateSensors2();
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

    // "Calibrated." or "Failed to Calibrate.", of the last run.
    static CString m_strInstructTxt;

protected:
    void CalibrateSensors();
    void RunProcedure();
    static void Calibrate(DWORD mode);

    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    EMenuNodeSensorCalibrationType m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;
};
