/*
 * Holds the diagnostics menu tables and what their rows open. Each row pairs a string id and a
 * number with a handler that takes the parent window. A handler opens a nested list modally, runs
 * a dialog modally, or shows a message, so choosing a row blocks until what it opened closes. The
 * tables are static, so the spans returned by the public functions stay valid for the whole
 * program.
 */
#include "MenuLists.h"

#include "CMsgBox.h"
#include "CPebValuesPage.h"
#include "CPrinterInfo.h"
#include "CSensorConditions.h"
#include "DiagnosticsResources.h"
#include "UsbTestDlg.h"

namespace diagnostics {

namespace {

void None(CWnd*, WORD) {}

// Runs a list of rows on the list below, as every row's window runs.
void RunList(CWnd* parent, std::span<const ListItem> rows, const wchar_t* windowText, int selected = 0)
{
    // The list gets a pointer and count into a static table that outlives it.
    CListMenuItems list(parent, rows.data(), static_cast<int>(rows.size()), windowText);
    list.SetSelection(selected);
    list.DoModal();
}

void OpenSensors(CWnd* parent, WORD)
{
    RunList(parent, SensorsList(), L"Sensors");
}

void OpenCopyErrorLogs(CWnd* parent, WORD)
{
    RunList(parent, CopyErrorLogsList(), L"CopyErrorLogs");
}

void OpenKeyboardSetup(CWnd* parent, WORD)
{
    // Opens with KEYBOARD_SETUP_FIRST_ROW selected rather than row 0.
    RunList(parent, KeyboardSetupList(), L"CopyErrorLogs", KEYBOARD_SETUP_FIRST_ROW);
}

// Runs a window of class Window, made with the arguments after the parent.
template <class Window, class... Arguments>
void Run(CWnd* parent, Arguments... arguments)
{
    Window window(parent, arguments...);
    window.DoModal();
}

void OpenUsbTest(CWnd* parent, WORD)
{
    Run<UsbTestDlg>(parent);
}

void OpenPrinterInfo(CWnd* parent, WORD)
{
    Run<CPrinterInfo>(parent, L"Printer Info");
}

void OpenPebValues(CWnd* parent, WORD)
{
    Run<CPebValuesPage>(parent, L"Edit PEB Values", true);
}

void OpenSensorConditions(CWnd* parent, WORD)
{
    // The sensor window runs only when ShowMessage returns 1; any other answer goes back to the
    // list.
    if (ShowMessage(parent, L"Test sensors by blocking and unblocking them while the Door switch is activated.",
                    L"SensorConditions") == 1) {
        Run<CSensorConditions>(parent, L"SensorConditions");
    }
}

void ShowAnalogReadings(CWnd* parent, WORD)
{
    ShowMessage(parent, L"Not implemented.", L"AnalogReadings");
}

const ListItem kMainList[] = {
    {0, IDS_SENSORS, 313, OpenSensors},
    {0, IDS_COPY_ERROR_LOGS, 314, OpenCopyErrorLogs},
    {0, IDS_USB_TEST, 315, OpenUsbTest},
    {0, IDS_KEYBOARD_SETUP, 316, OpenKeyboardSetup},
    {0, IDS_INFO, 317, OpenPrinterInfo},
    {0, IDS_ADV_DIAGNOSTICS, 318, None},
};

const ListItem kSensorsList[] = {
    {0, IDS_PEB_SETTINGS, 319, OpenPebValues},
    {0, IDS_SENSOR_CONDITIONS, 320, OpenSensorConditions},
    {0, IDS_ANALOG_READINGS, 321, ShowAnalogReadings},
};

const ListItem kCopyErrorLogsList[] = {
    {0, IDS_PRINT_ERROR_LOG, 322, None},
    {0, IDS_SCRIPT_ERROR_LOG, 323, None},
};

// String ids are taken as consecutive from IDS_FIRST_KEYBOARD, one per row.
const ListItem kKeyboardSetupList[] = {
    {0, IDS_FIRST_KEYBOARD, 324, None},     {0, IDS_FIRST_KEYBOARD + 1, 325, None},
    {0, IDS_FIRST_KEYBOARD + 2, 326, None}, {0, IDS_FIRST_KEYBOARD + 3, 327, None},
    {0, IDS_FIRST_KEYBOARD + 4, 328, None}, {0, IDS_FIRST_KEYBOARD + 5, 329, None},
};

} // namespace

// An array converts to a span of its full length, so adding a row to a table needs no other change
// here.
std::span<const ListItem> MainList()
{
    return kMainList;
}

std::span<const ListItem> SensorsList()
{
    return kSensorsList;
}

std::span<const ListItem> CopyErrorLogsList()
{
    return kCopyErrorLogsList;
}

std::span<const ListItem> KeyboardSetupList()
{
    return kKeyboardSetupList;
}

} // namespace diagnostics
