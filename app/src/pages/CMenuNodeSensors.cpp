/*
 * Builds and refreshes the sensor screens of the menu. There is a list of switch sensors read as
 * bits of one driver word, plus lists of analog readings and PEB dimensions. execute fills the row
 * texts, holds the screen out of standby and rebuilds the child rows. Only the switch list keeps
 * polling, through a window timer that redraws each row in place. The row pointers, the monitor
 * flag and the analog and PEB texts are static, so they are shared by every instance and outlive
 * any one list.
 */
#include "CMenuNodeSensors.h"

#include "CMenuNodeSensorsActive.h"
#include "CTovraMainWnd.h"
#include "MenuPageSupport.h"
#include "PrinterDriverCall.h"
#include "TovraSupport.h"

#include "devices/PrinterDriverCodes.h"
#include "mfc/CWinApp.h"

#include <cstdint>

IMPLEMENT_DYNAMIC(CMenuNodeSensors, CMenuNode)

BEGIN_MESSAGE_MAP(CMenuNodeSensors, CMenuNode)
ON_WM_TIMER()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

bool CMenuNodeSensors::m_bSensorMonitor = false;
// Filled by AddValueRows with the rows it creates. UpdateSensorList redraws through these pointers
// instead of rebuilding the list.
CMenuNode* CMenuNodeSensors::m_pSensorNodes[SENSOR_ROWS] = {};
DWORD CMenuNodeSensors::lsensePEBValues[PEB_ROWS] = {};
CString CMenuNodeSensors::strPEBSensorLabel[PEB_ROWS];
CString CMenuNodeSensors::strPEBSensorCond[PEB_ROWS];
CString CMenuNodeSensors::strAnalogSensorLabel[ANALOG_ROWS];
CString CMenuNodeSensors::strAnalogSensorCond[ANALOG_ROWS];

namespace {

constexpr UINT IDS_EXIT = 1476;
constexpr UINT IDS_SCROLL = 1477;
constexpr UINT IDS_CUTTER = 2017;
constexpr UINT IDS_TEAR_BAR = 2023;
constexpr UINT IDS_FIRST_PEB_LABEL = 2009;
constexpr UINT IDS_FIRST_ANALOG_LABEL = 2024;

// The sensor rows: name, bit of the sensor word, text for the bit set and
// clear. The last row is the cutter's, or the tear bar's without a cutter.
struct SensorRow {
    UINT name;
    DWORD bit;
    const wchar_t* set;
    const wchar_t* clear;
};
constexpr SensorRow kSensorRows[CMenuNodeSensors::SENSOR_ROWS] = {
    {2015, SENSOR_RIBBON_MOTION, L"BL", L"UnB"}, {2016, SENSOR_DOOR_SWITCH, L"Clos", L"Open"},
    {2018, SENSOR_LEADING_EDGE, L"UnB", L"BL"},  {2019, SENSOR_DIE_CUT, L"UnB", L"BL"},
    {2020, SENSOR_TAPE_OUT, L"UnB", L"BL"},      {2021, SENSOR_MEDIA_WIPER, L"Eng", L"Dis"},
    {2022, SENSOR_CENTER, L"UnB", L"BL"},        {IDS_CUTTER, SENSOR_CUTTER_HOME, L"Hom", L"NotH"},
};
constexpr SensorRow kTearBarRow = {IDS_TEAR_BAR, SENSOR_CUTTER_HOME, L"UnB", L"BL"};

// Formats an unsigned count as plain decimal text.
CString Number(unsigned long long value)
{
    CString text;
    text.Format(L"%llu", value);
    return text;
}

} // namespace

CMenuNodeSensors::CMenuNodeSensors(SENSOR_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                   CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font), m_nType(type),
      m_nMenuingMsg(menuingMsg), m_Font(font)
{
}

CMenuNodeSensors::~CMenuNodeSensors() = default;

bool CMenuNodeSensors::execute()
{
    FillSensorItems();
    HoldValuesOnScreen();
    switch (m_nType) {
    case SENSOR_CONDITIONS:
        // The flag is set before the timer starts, since OnTimer ends the poll at its first tick
        // if the flag is clear.
        m_bSensorMonitor = true;
        ResetSensorList();
        m_nPollTimer = SetTimer(SENSOR_TIMER_ID, SENSOR_POLL_MS, nullptr);
        break;
    case SENSOR_ANALOG:
    case SENSOR_PEB:
        // The flag is shared, so opening an analog or PEB list also ends a running switch list
        // poll at its next tick.
        m_bSensorMonitor = false;
        StopPoll();
        ResetSensorList();
        break;
    default:
        break;
    }
    return true;
}

void CMenuNodeSensors::HoldValuesOnScreen()
{
    if (CTovraMainWnd* main = TovraMainWnd()) {
        main->StopStandbyTimer();
        main->SetHintTexts(TovraSupport::getLoadStringResource(IDS_SCROLL),
                           TovraSupport::getLoadStringResource(IDS_EXIT), true);
    }
}

void CMenuNodeSensors::FillSensorItems()
{
    const bool cutter = TovraSupport::getHasCutterInstalled();
    for (int i = 0; i < SENSOR_ROWS; ++i) {
        // Cutter presence is read on every execute, so a cutter fitted or removed shows up the
        // next time the list opens.
        const SensorRow& row = (i == SENSOR_ROWS - 1 && !cutter) ? kTearBarRow : kSensorRows[i];
        m_SensorItems[static_cast<size_t>(i)] =
            SensorItemInfo{TovraSupport::getLoadStringResource(row.name), CString(), row.set, row.clear};
    }
}

void CMenuNodeSensors::ResetSensorList()
{
    CleanNodeList();
    MakeSensorList(this);
}

int CMenuNodeSensors::MakeSensorList(CMenuNode* parent)
{
    // Rows take the width of this item. Only the first row's top and height are set here, and
    // AddValueRows offsets the rest.
    RECT rect = GetCurrentRect();
    rect.left = 0;
    rect.top = 0;
    rect.bottom = MENU_ELEMENT_HEIGHT;
    switch (m_nType) {
    case SENSOR_PEB: return AddPEBSensorNodes(parent, rect, MENU_ELEMENT_HEIGHT);
    case SENSOR_CONDITIONS: return AddSensorNodes(parent, rect, MENU_ELEMENT_HEIGHT);
    case SENSOR_ANALOG: return AddAnalogSensorNodes(parent, rect, MENU_ELEMENT_HEIGHT);
    default: return 0;
    }
}

int CMenuNodeSensors::AddSensorNodes(CMenuNode* parent, const RECT& rect, int rowHeight)
{
    UpdateSensorValues();
    CString captions[SENSOR_ROWS];
    CString values[SENSOR_ROWS];
    for (int i = 0; i < SENSOR_ROWS; ++i) {
        captions[i] = m_SensorItems[static_cast<size_t>(i)].name;
        values[i] = m_SensorItems[static_cast<size_t>(i)].value;
    }
    return AddValueRows(parent, rect, rowHeight, captions, values, SENSOR_ROWS);
}

int CMenuNodeSensors::AddAnalogSensorNodes(CMenuNode* parent, const RECT& rect, int rowHeight)
{
    UpdateAnalogValues();
    return AddValueRows(parent, rect, rowHeight, strAnalogSensorLabel, strAnalogSensorCond, ANALOG_ROWS);
}

int CMenuNodeSensors::AddPEBSensorNodes(CMenuNode* parent, const RECT& rect, int rowHeight)
{
    UpdatePEBValues();
    return AddValueRows(parent, rect, rowHeight, strPEBSensorLabel, strPEBSensorCond, PEB_ROWS);
}

int CMenuNodeSensors::AddValueRows(CMenuNode* parent, const RECT& rect, int rowHeight, const CString* captions,
                                   const CString* values, int count)
{
    for (int i = 0; i < count; ++i) {
        RECT row = rect;
        // Row i covers i * rowHeight to (i + 1) * rowHeight from the top; with a height h, the
        // third row covers 2h to 3h.
        row.top = i * rowHeight;
        row.bottom = row.top + rowHeight;
        auto* node = new CMenuNodeSensorsActive(m_pParentWnd, row, 0, captions[i], values[i], m_Font);
        m_pSensorNodes[i] = node;
        node->setMenuNodeParent(parent);
        node->setIndex(i);
        parent->AddMenuNode(node);
    }
    // The first row becomes the default selection after every rebuild.
    parent->setDefIndex(0);
    return count;
}

void CMenuNodeSensors::UpdateSensorValues()
{
    const DWORD selector = SENSOR_WORD_SELECTOR;
    DWORD word = 0;
    // A temporary driver call is made for this one request. On failure the values keep their
    // previous texts, which are empty right after FillSensorItems.
    if (!menu_pages::PrinterDriverCall().Request(IOCTL_PRN_GET_SENSOR_BITS, &selector, sizeof selector, word)) {
        return;
    }
    for (int i = 0; i < SENSOR_ROWS; ++i) {
        SensorItemInfo& item = m_SensorItems[static_cast<size_t>(i)];
        const DWORD bit = kSensorRows[i].bit; // the tear bar reads the cutter's bit
        // A set bit shows the row's set text: the door switch row shows "Clos" with its bit set
        // and "Open" with it clear.
        item.value = (word & bit) != 0 ? item.setText : item.clearText;
    }
}

void CMenuNodeSensors::UpdateSensorList()
{
    UpdateSensorValues();
    for (int i = 0; i < SENSOR_ROWS; ++i) {
        if (CMenuNode* row = m_pSensorNodes[i]) {
            // Only the value text of the existing rows changes; rows are redrawn at once rather
            // than waiting for the next paint.
            row->setCurrentMenuItemText(m_SensorItems[static_cast<size_t>(i)].value);
            row->Invalidate(FALSE);
            row->UpdateWindow();
        }
    }
}

void CMenuNodeSensors::UpdateAnalogValues()
{
    PXAEeprom_Memcell_Data cells{};
    // On a failed read neither labels nor values change, so the analog list keeps its last texts.
    if (!menu_pages::PrinterDriverCall().Request(IOCTL_PRN_GET_MEMCELL_DATA, nullptr, 0, cells)) {
        return;
    }
    for (int i = 0; i < ANALOG_ROWS; ++i) {
        strAnalogSensorLabel[i] = TovraSupport::getLoadStringResource(IDS_FIRST_ANALOG_LABEL + static_cast<UINT>(i));
    }
    // Volts are the reading x 68.25 / 1023, in whole volts: computed wide,
    // as the reading is any 32-bit word.
    const auto volts = static_cast<std::uint64_t>(static_cast<double>(cells.printheadVoltageReading) * 68.25) / 1023;
    // Values go in a fixed order: die cut reading, printhead volts, thermistor reading. A voltage
    // reading of 500 gives 500 * 68.25 = 34125, and 34125 / 1023 = 33 volts.
    strAnalogSensorCond[0] = Number(cells.dieCutReading);
    strAnalogSensorCond[1] = Number(volts);
    strAnalogSensorCond[2] = Number(cells.thermistorReading);
}

// The rows always have their captions; a failed read leaves the values of
// the last good one (none before the first).
void CMenuNodeSensors::UpdatePEBValues()
{
    DWORD values[PEB_ROWS] = {};
    // All six values are read at once into locals, so the static values change only when the whole
    // read succeeds.
    const bool read = TovraSupport::GetPEBDimensions(values[0], values[1], values[2], values[3], values[4], values[5]);
    for (int i = 0; i < PEB_ROWS; ++i) {
        strPEBSensorLabel[i] = TovraSupport::getLoadStringResource(IDS_FIRST_PEB_LABEL + static_cast<UINT>(i));
        if (read) {
            lsensePEBValues[i] = values[i];
            strPEBSensorCond[i] = Number(values[i]);
        }
    }
}

void CMenuNodeSensors::StopPoll()
{
    KillTimer(m_nPollTimer);
    // The member goes back to the fixed timer ID, which SetTimer returns again for this window, so
    // OnTimer keeps matching it.
    m_nPollTimer = SENSOR_TIMER_ID;
}

void CMenuNodeSensors::OnTimer(UINT_PTR id)
{
    if (id != m_nPollTimer) {
        return;
    }
    if (!m_bSensorMonitor) {
        // Left the list, or the menu closed: the poll ends here.
        StopPoll();
        return;
    }
    UpdateSensorList();
    // Killing and setting the same ID again after each refresh restarts the interval, so the next
    // poll comes SENSOR_POLL_MS after this refresh ends.
    KillTimer(m_nPollTimer);
    m_nPollTimer = SetTimer(SENSOR_TIMER_ID, SENSOR_POLL_MS, nullptr);
}

void CMenuNodeSensors::OnKeyDown(UINT key, UINT, UINT)
{
    // The keys work as on any other list.
    if (CWnd* main = AfxGetMainWnd()) {
        // SendMessage waits for the main window to handle the key before returning.
        main->SendMessage(WM_KEYDOWN, key, 0);
    }
}
