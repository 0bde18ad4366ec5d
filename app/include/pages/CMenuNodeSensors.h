// CMenuNodeSensors: the sensor pages of Tools > Diagnostics > "Sensors": the
// PEB settings, the sensor conditions and the analog readings, each a list of
// value rows that a timer refreshes while the sensor monitor is on.
#pragma once

#include "CMenuNode.h"

#include <array>
#include <cstdint>

// One sensor row's texts: its name, the value read last (empty until the
// first reading), and the value for its bit set and clear.
struct SensorItemInfo {
    CString name;
    CString value;
    const wchar_t* setText = L"";
    const wchar_t* clearText = L"";
};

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
    static constexpr int ANALOG_ROWS = 3;
    static constexpr int PEB_ROWS = 6;
    static constexpr UINT SENSOR_TIMER_ID = 4;
    static constexpr UINT SENSOR_POLL_MS = 1000;

    CMenuNodeSensors(SENSOR_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                     UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeSensors() override;

    // Builds the list of value rows for the type (the sensor conditions with
    // their poll); always true.
    bool execute() override;
    SENSOR_NODE_TYPE getMenuNodeType() const { return m_nType; }

    // The child list afresh; MakeSensorList answers its number of rows.
    void ResetSensorList();
    int MakeSensorList(CMenuNode* parent);
    int AddSensorNodes(CMenuNode* parent, const RECT& rect, int rowHeight);
    int AddAnalogSensorNodes(CMenuNode* parent, const RECT& rect, int rowHeight);
    int AddPEBSensorNodes(CMenuNode* parent, const RECT& rect, int rowHeight);
    // A new sensor word onto the rows of the list built last, painted at once.
    void UpdateSensorList();
    // The readings from the printer; a failed request keeps the last texts.
    void UpdateSensorValues();
    static void UpdateAnalogValues();
    static void UpdatePEBValues();
    const SensorItemInfo& SensorItem(int row) const { return m_SensorItems[static_cast<size_t>(row)]; }

    static void EnableSensorMonitor(bool enable) { m_bSensorMonitor = enable; }
    // Readings stay on screen as long as they are looked at: no standby, and
    // the hints "Scroll =" and "Exit =".
    static void HoldValuesOnScreen();

    // While true the poll timer refreshes the rows of the list built last.
    static bool m_bSensorMonitor;
    // The value rows of the list built last; not owned.
    static CMenuNode* m_pSensorNodes[SENSOR_ROWS];
    static DWORD lsensePEBValues[PEB_ROWS];
    static CString strPEBSensorLabel[PEB_ROWS];
    static CString strPEBSensorCond[PEB_ROWS];
    static CString strAnalogSensorLabel[ANALOG_ROWS];
    static CString strAnalogSensorCond[ANALOG_ROWS];

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

    void FillSensorItems();
    void StopPoll();
    // Rows of the page's value rows: one CMenuNodeSensorsActive each.
    int AddValueRows(CMenuNode* parent, const RECT& rect, int rowHeight, const CString* captions,
                     const CString* values, int count);

    SENSOR_NODE_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;
    std::array<SensorItemInfo, SENSOR_ROWS> m_SensorItems{};
    UINT_PTR m_nPollTimer = 1;
};
