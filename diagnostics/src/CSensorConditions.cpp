/*
 * Shows the printer's sensor states and refreshes them on a timer. Each tick asks the driver for
 * the sensor word and turns each row's bit into that row's text for a set or a clear bit. The list
 * draws no highlight. The timer starts in OnInitDialog and stops when the page closes or is
 * destroyed, and closing also detaches the page's bar from the chain.
 */
#include "CSensorConditions.h"

#include "CTovraMenuScrollingWnd.h"

#include "devices/PrinterDriverCodes.h"
#include "mfc/CDC.h"
#include "wince/Files.h"

#include <vector>

IMPLEMENT_DYNAMIC(CSensorConditions, CListMenuItems)

BEGIN_MESSAGE_MAP(CSensorConditions, CListMenuItems)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// One row: its label, the bit it tests in the sensor word, and the texts it shows when that bit is
// clear and when it is set.
struct SensorRow {
    const wchar_t* label;
    DWORD bit;
    const wchar_t* clear;
    const wchar_t* set;
};

// "Door" and "TearBar" both read the door switch's bit.
constexpr SensorRow kSensors[CSensorConditions::ROW_COUNT] = {
    {L"RibbonMotion", SENSOR_RIBBON_MOTION, L"UnB", L"BL"},
    {L"Door", SENSOR_DOOR_SWITCH, L"Clos", L"Open"},
    {L"Cutter", SENSOR_CUTTER_HOME, L"Hom", L"NotH"},
    {L"Leading", SENSOR_LEADING_EDGE, L"UnB", L"BL"},
    {L"Diecut", SENSOR_DIE_CUT, L"UnB", L"BL"},
    {L"TapeOut", SENSOR_TAPE_OUT, L"UnB", L"BL"},
    {L"Wiper", SENSOR_MEDIA_WIPER, L"Eng", L"Dis"},
    {L"Center", SENSOR_CENTER, L"UnB", L"BL"},
    {L"TearBar", SENSOR_DOOR_SWITCH, L"UnB", L"BL"},
};

} // namespace

CSensorConditions::CSensorConditions(CWnd* parent, const wchar_t* windowText)
    : CListMenuItems(parent, nullptr, ROW_COUNT, windowText), m_hPrinter(INVALID_HANDLE_VALUE)
{
    m_bNoHighlight = true;
    m_Readings.fill(L"");
}

CSensorConditions::~CSensorConditions()
{
    StopPoll();
    if (m_hPrinter != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hPrinter);
    }
}

std::array<const wchar_t*, CSensorConditions::ROW_COUNT> CSensorConditions::Readings(DWORD sensorWord)
{
    std::array<const wchar_t*, ROW_COUNT> readings{};
    for (int i = 0; i < ROW_COUNT; ++i) {
        // For example, with only SENSOR_DOOR_SWITCH set, Door reads "Open", TearBar reads "BL" and
        // every other row shows its clear text.
        readings[static_cast<size_t>(i)] = (sensorWord & kSensors[i].bit) != 0 ? kSensors[i].set : kSensors[i].clear;
    }
    return readings;
}

BOOL CSensorConditions::OnInitDialog()
{
    m_hPrinter = CreateFile(L"PRN1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const BOOL result = CListMenuItems::OnInitDialog();
    // Without the driver the poll still runs and shows that nothing was read.
    if (m_nTimer == 0) {
        // A timer that is already running is not started a second time.
        m_nTimer = SetTimer(POLL_TIMER_ID, POLL_PERIOD_MS, nullptr);
    }
    return result;
}

void CSensorConditions::StopPoll()
{
    if (m_nTimer != 0) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
}

// A failed read (or no driver) reads as no bit set: every row shows its
// text for a clear bit rather than states of an earlier read.
void CSensorConditions::Poll()
{
    DWORD selector = SENSOR_WORD_SELECTOR;
    DWORD word = 0;
    DWORD returned = 0;
    if (!DeviceIoControl(m_hPrinter, IOCTL_PRN_GET_SENSOR_BITS, &selector, sizeof selector, &word, sizeof word,
                         &returned, nullptr) ||
        returned != sizeof word) {
        word = 0;
    }
    m_Readings = Readings(word);
    // The new readings appear at the next WM_PAINT, once the LCD lock allows it.
    Invalidate(TRUE);
}

void CSensorConditions::OnTimer(UINT_PTR id)
{
    // Timer messages with other ids are ignored.
    if (id != m_nTimer) {
        return;
    }
    Poll();
}

void CSensorConditions::CloseList()
{
    StopPoll();
    // The page's bar goes with it and gives nothing back: the bar of the
    // list below stays still.
    if (CTovraMenuScrollingWnd* bar = GetKeyHintBar()) {
        bar->LeaveChain();
    }
    DeleteKeyHintBar();
    // Ends the dialog with 0, where the base class ends it with 1.
    EndDialog(0);
}

void CSensorConditions::LayoutList(int width, int height)
{
    CListMenuItems::LayoutList(width, height);
    std::vector<CString> texts;
    for (const SensorRow& sensor : kSensors) {
        texts.emplace_back(sensor.clear);
        texts.emplace_back(sensor.set);
    }
    // The value column fits the widest of all clear and set texts, so its width does not change
    // with the readings.
    m_rcValueColumn = SplitValueColumn(WidestText(texts));
}

void CSensorConditions::DrawItem(CDC* dc, int index, const RECT& rect)
{
    DrawRowText(dc, kSensors[index].label, rect, DT_LEFT);
    DrawValue(dc, index, ValuePart(rect, m_rcValueColumn));
}

void CSensorConditions::DrawValue(CDC* dc, int index, const RECT& rect)
{
    // Until the first poll, every reading is an empty string.
    DrawRowText(dc, m_Readings[static_cast<size_t>(index)], rect, DT_RIGHT);
}
