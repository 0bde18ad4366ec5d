/*
 * Holds the printer-message table as a compile-time array of rows and hands it out as a span;
 * CTovraErrMsgHandler builds its elements from these rows in array order. Each row gives a code's
 * texts, dialog type, cancel flag and an ordered rule list. Static asserts pin the row and rule
 * counts, so edits to the table must update them.
 */
#include "CTovraErrMsgTable.h"

namespace tovra {

namespace {

using H = CTovraErrMsgHandler;
using D = CTovraErrMessageDlg;

// ChooseRule matches this against any oldest history code, so such a rule catches every case that
// no earlier rule of its row took; code 0's only rule and code 7's fourth use it.
constexpr UINT ANY = H::ANY_PREVIOUS_CODE;
// This is the only flag the handler tests: it empties the history and clears the cancel flag
// before the element is appended. Codes 0 and 5 reset every time they are handled, and code 6
// resets only through its first rule, when the oldest entry is 0 or the history is empty.
constexpr UINT RESET = H::HISTORY_RESET;
// The table's two flags that keep the history; nothing tells them apart.
constexpr UINT KEEP = 2;
// In the rows, KEEP appears only on rows with MSG_DLG_NONE and KEEP_SHOWN only on rows with a
// dialog type.
constexpr UINT KEEP_SHOWN = 7;

// Rule order matters: ChooseRule takes the first rule when the history is empty and the last when
// no earlier one matches the oldest entry, so each row's last rule is its fallback. Code 7 with
// oldest entry 53 closes the dialog through its second rule. Code 58 gets SHOW_INTERRUPTED with
// oldest entry 3 or an empty history, and otherwise its final {0, SHOW_DIALOG_ALT}. A row with an
// empty rule list makes HandlePrinterMsg return MSG_ACTION_NONE. Row order also fixes element
// order, which the developer list reverses within each bucket.
constexpr ErrMsgRow kRows[] = {
    // code, debug name, cancels job, dialog type, title, message, details, rules {previous, action, history}
    {0, L"NoErrorsDetected", false, D::MSG_DLG_NONE, 0, 0, 0, {{ANY, H::MSG_ACTION_CLOSE_DIALOG, RESET}}},
    {1, L"PrintJobStarted", false, D::MSG_DLG_NONE, 0, 0, 0, {{0, H::MSG_ACTION_JOB_STARTED, KEEP}}},
    {2, L"PrintingStarted", false, D::MSG_DLG_NONE, 0, 0, 0, {{1, H::MSG_ACTION_PROGRESS, KEEP}}},
    {3, L"PrintingDone", false, D::MSG_DLG_NONE, 0, 0, 0, {{2, H::MSG_ACTION_PROGRESS, KEEP}}},
    {4, L"CuttingStarted", false, D::MSG_DLG_NONE, 0, 0, 0, {{3, H::MSG_ACTION_PROGRESS, KEEP}}},
    {5, L"CuttingDone", false, D::MSG_DLG_NONE, 0, 0, 0, {{4, H::MSG_ACTION_CUT_DONE, RESET}}},
    {6, L"SupplyChanged", false, D::MSG_DLG_NONE, 0, 0, 0,
     {{0, H::MSG_ACTION_SUPPLY_CHANGED, RESET}, {ANY, H::MSG_ACTION_PROGRESS, KEEP}}},
    {7, L"PEBCoverClosed", false, D::MSG_DLG_NONE, 0, 0, 0,
     {{0, H::MSG_ACTION_PROGRESS, KEEP},
      {53, H::MSG_ACTION_CLOSE_DIALOG, KEEP},
      {6, H::MSG_ACTION_CLOSE_DIALOG, KEEP},
      {ANY, H::MSG_ACTION_CLOSE_DIALOG, KEEP}}},
    {8, L"PowerButtonOff", false, D::MSG_DLG_NONE, 0, 0, 0, {{0, H::MSG_ACTION_POWER_OFF, KEEP}}},
    {9, L"WakeUpFromSleep", false, D::MSG_DLG_NONE, 0, 0, 0, {{0, H::MSG_ACTION_WAKE_UP, KEEP}}},
    {15, L"SwitchDoorOpenBeforePrinting", true, D::MSG_DLG_WAIT_A, 9621, 9199, 9622,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {16, L"SwitchDoorOpenWhilePrinting", true, D::MSG_DLG_WAIT_A, 9621, 9181, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {18, L"SensorThermistorOverTemp", true, D::MSG_DLG_ICON_A, 9621, 9200, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {20, L"SensorThermistorUnderTemp", true, D::MSG_DLG_ICON_A, 9621, 9252, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {21, L"SwitchWiperNeedsEngage", false, D::MSG_DLG_ICON_D, 9620, 9250, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {22, L"SwitchWiperNeedsDisengage", false, D::MSG_DLG_ICON_D, 9620, 9251, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {48, L"MemoryMediaValidationFailed", true, D::MSG_DLG_ICON_D, 9215, 9202, 9203,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {49, L"MemoryMediaConnectionFailed", true, D::MSG_DLG_ICON_D, 9215, 9202, 9203,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {50, L"MemoryMediaCRCFailed", true, D::MSG_DLG_ICON_D, 9215, 9202, 9203,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {51, L"MemoryMediaIncorrectVersion", true, D::MSG_DLG_ICON_D, 9215, 9202, 9203,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    // No rule: the element serves for its texts and dialog type.
    {52, L"MemoryMediaRemainingZero", true, D::MSG_DLG_ICON_D, 9215, 9202, 9203, {}},
    {55, L"SensorLeadingEdgeInitFailed", true, D::MSG_DLG_WAIT_A, 9620, 9206, 9622,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {64, L"MemoryRibbonValidationFailed", true, D::MSG_DLG_ICON_D, 9215, 9209, 9203,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {65, L"MemoryRibbonConnectionFailed", true, D::MSG_DLG_ICON_D, 9215, 9209, 9203,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {66, L"MemoryRibbonCRCFailed", true, D::MSG_DLG_ICON_D, 9215, 9209, 9203,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {67, L"MemoryRibbonIncorrectVersion", true, D::MSG_DLG_ICON_D, 9215, 9209, 9203,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {68, L"MemoryRibbonRemainingZero", true, D::MSG_DLG_ICON_D, 9215, 9209, 9203,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {69, L"MemoryMediaRibbonMismatch", false, D::MSG_DLG_ICON_D, 9215, 9249, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    {85, L"SensorMediaOutNotchFailed", true, D::MSG_DLG_WAIT_A, 9620, 9213, 9203,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {45, L"SensorLeadingEdgePrintJam", true, D::MSG_DLG_WAIT_B, 9621, 9201, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {54, L"SensorsMediaOutLeadingEdgeJam", true, D::MSG_DLG_WAIT_B, 9621, 9201, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {53, L"SensorMediaOut", true, D::MSG_DLG_WAIT_A, 9621, 9182, 9345,
     {{1, H::MSG_ACTION_SHOW_INTERRUPTED, KEEP_SHOWN},
      {2, H::MSG_ACTION_SHOW_INTERRUPTED, KEEP_SHOWN},
      {3, H::MSG_ACTION_SHOW_INTERRUPTED, KEEP_SHOWN},
      {4, H::MSG_ACTION_SHOW_INTERRUPTED, KEEP_SHOWN},
      {0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {58, L"SensorRibbonOut", true, D::MSG_DLG_WAIT_A, 9621, 9183, 9345,
     {{1, H::MSG_ACTION_SHOW_INTERRUPTED, KEEP_SHOWN},
      {2, H::MSG_ACTION_SHOW_INTERRUPTED, KEEP_SHOWN},
      {3, H::MSG_ACTION_SHOW_INTERRUPTED, KEEP_SHOWN},
      {4, H::MSG_ACTION_SHOW_INTERRUPTED, KEEP_SHOWN},
      {0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {80, L"SensorCutterHomeFailed", true, D::MSG_DLG_WAIT_A, 9621, 9212, 9203,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {61, L"MemoryMediaDirectThermalRemoveRibbon", true, D::MSG_DLG_WAIT_C, 9215, 9208, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {62, L"MemoryRibbonTooNarrow", true, D::MSG_DLG_WAIT_C, 9215, 9210, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    // 87 carries the debug name of 80.
    {87, L"SensorCutterHomeFailed", true, D::MSG_DLG_WAIT_B, 9621, 9212, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {1024, L"PrintheadCleaningNotification", false, D::MSG_DLG_ICON_E, 9278, 9254, 9345,
     {{0, H::MSG_ACTION_PROGRESS, KEEP_SHOWN}}},
    {1025, L"CutterCleaningNotification", false, D::MSG_DLG_ICON_E, 9277, 9255, 9345,
     {{0, H::MSG_ACTION_PROGRESS, KEEP_SHOWN}}},
    {1027, L"WiperChangeNeeded", false, D::MSG_DLG_ICON_E, 9279, 9207, 9345,
     {{0, H::MSG_ACTION_PROGRESS, KEEP_SHOWN}}},
    {1028, L"UncuttableMediaNotification", false, D::MSG_DLG_ICON_E, 1522, 1520, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {1029, L"UntearableMediaNotification", false, D::MSG_DLG_ICON_E, 9620, 9700, 9345,
     {{0, H::MSG_ACTION_SHOW_DIALOG_ALT, KEEP_SHOWN}}},
    {9600, L"FileNotFound", false, D::MSG_DLG_ICON_D, 9601, 9600, 9345, {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
    // The USB and mismatch codes have no rules: the main window and the
    // pages show their texts themselves.
    {9611, L"InsertUSBDrive", false, D::MSG_DLG_ICON_D, 9610, 9611, 9345, {}},
    {9612, L"USBDriveNoScripts", false, D::MSG_DLG_ICON_D, 9602, 9612, 9345, {}},
    {9616, L"USBDriveNoFonts", false, D::MSG_DLG_ICON_D, 9602, 9616, 9345, {}},
    {9617, L"USBDriveNoGraphics", false, D::MSG_DLG_ICON_D, 9602, 9617, 9345, {}},
    {9641, L"MediaTypeMismatch", false, D::MSG_DLG_MISMATCH, 9346, 9348, 0, {}},
    {9640, L"MediaSizeMismatch", false, D::MSG_DLG_MISMATCH, 9346, 9347, 0, {}},
    {9999, L"CatchAllError", false, D::MSG_DLG_ICON_D, 9621, 9203, 9345, {{0, H::MSG_ACTION_SHOW_DIALOG, KEEP_SHOWN}}},
};

// Sums the rule lists at compile time for the second assert: 55 rules across the 50 rows, of which
// 53 and 58 hold five each and 7 holds four.
constexpr size_t RuleCount()
{
    size_t count = 0;
    for (const ErrMsgRow& row : kRows) {
        count += row.rules.size();
    }
    return count;
}

// Adding or removing any row or rule fails the build until these totals change, and the handler's
// element count, 50, follows from the first.
static_assert(std::size(kRows) == 50);
static_assert(RuleCount() == 55);

} // namespace

// The span views the static array, so it stays valid for the whole program and can be read again
// by each InitTovraErrMsgTable call.
std::span<const ErrMsgRow> ErrMsgTable()
{
    return kRows;
}

} // namespace tovra
