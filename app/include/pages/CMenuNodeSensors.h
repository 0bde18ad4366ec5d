// CMenuNodeSensors: the sensor pages of Tools > Diagnostics > "Sensors": the
// PEB settings, the sensor conditions and the analog readings, each a list of
// value rows that a timer refreshes while the sensor monitor is on.
#pragma once

#include "CMenuNode.h"

#include <cstdint>

class CMenuNodeSensors : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeSensors)

public:
    enum SENSOR_NODE_TYPE : std::int32_t {
        SENSOR_NONE = 0,       // hints only; the tree makes none
        SENSOR_CONDITIONS = 2, // "Sensor Conditions"
        SENSOR_ANALOG = 3,     // "Analog Readings"
        SENSOR_PEB = 4,        // "PEB Settings"
    };
    static constexpr int SENSOR_ROWS = 8;
    static constexpr UINT SENSOR_TIMER_ID = 4;

    CMenuNodeSensors(SENSOR_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                     UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeSensors() override;

    bool execute() override;
    SENSOR_NODE_TYPE getMenuNodeType() const { return m_nType; }

    static void EnableSensorMonitor(bool enable) { m_bSensorMonitor = enable; }

    // While true the poll timer refreshes the rows of the list built last.
    static bool m_bSensorMonitor;
    // The value rows of the list built last; not owned.
    static CMenuNode* m_pSensorNodes[SENSOR_ROWS];

protected:
    SENSOR_NODE_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;
    UINT_PTR m_nPollTimer = 1;
};
