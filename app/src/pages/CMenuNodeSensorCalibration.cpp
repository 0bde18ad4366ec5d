/*
 * Runs the two-stage sensor calibration from a menu item as a chain of modal dialogs. The user
 * confirms each instruction, the printer driver measures, and the outcome text is shown before the
 * next stage. Any unconfirmed instruction cancels the rest and shows the cancelled message. The
 * outcome text lives in a static string shared by every instance, written by Calibrate and read
 * right after by RunProcedure. The standby timer is stopped and the hint texts swapped for the
 * whole run, then the default hints are put back.
 */
#include "CMenuNodeSensorCalibration.h"

#include "CTovraErrMessageDlg.h"
#include "CTovraMainWnd.h"
#include "CTovraMenuScrollingWnd.h"
#include "MenuPageSupport.h"
#include "PrinterDriverCall.h"
#include "TovraSupport.h"

#include "devices/PrinterDriverCodes.h"
#include "wince/Time.h"

#include <span>

IMPLEMENT_DYNAMIC(CMenuNodeSensorCalibration, CMenuNode)

CString CMenuNodeSensorCalibration::m_strInstructTxt;

namespace {

constexpr UINT IDS_OK_CONTINUE = 1020;
constexpr UINT IDS_MENU_CANCEL = 1021;
constexpr UINT IDS_CALIBRATE_SENSORS = 2044;
constexpr UINT IDS_SENSOR_CALIBRATION = 2105;
constexpr UINT IDS_SAVE_CANCELED = 2095;
// The instructions before the first run, before the second, and the last.
constexpr UINT kBeforeFirstRun[] = {2047, 2048, 2049};
constexpr UINT kBeforeSecondRun[] = {2054, 2055, 2056};
constexpr UINT IDS_PRESS_OK_TO_EXIT = 2059;
// The engine takes a second to measure.
constexpr DWORD kRunMs = 1000;

// One dialog on the LCD; true when confirmed with OK.
bool Ask(CWnd* parent, UINT title, const CString& message)
{
    CTovraErrMessageDlg dialog(parent, CTovraErrMessageDlg::MSG_DLG_ICON_C, TovraSupport::getLoadStringResource(title),
                               message);
    // DoModal returns 1 (IDOK) only for OK; any other way of closing counts as not confirmed.
    return dialog.DoModal() == 1;
}

// The instructions in turn, up to the first not confirmed.
bool FollowSteps(CWnd* parent, std::span<const UINT> steps)
{
    for (UINT step : steps) {
        if (!Ask(parent, IDS_CALIBRATE_SENSORS, TovraSupport::getLoadStringResource(step))) {
            return false;
        }
    }
    return true;
}

} // namespace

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
    switch (m_nType) {
    case CALIBRATE_SENSORS: CalibrateSensors(); return true;
    case CALIBRATE_NONE: return true;
    // Unknown types report failure, unlike CALIBRATE_NONE, which reports success and does nothing.
    default: return false;
    }
}

void CMenuNodeSensorCalibration::CalibrateSensors()
{
    CTovraMainWnd* main = TovraMainWnd();
    if (main) {
        main->StopStandbyTimer();
        main->SetHintTexts(TovraSupport::getLoadStringResource(IDS_OK_CONTINUE),
                           TovraSupport::getLoadStringResource(IDS_MENU_CANCEL), false);
    }
    RunProcedure();
    // The default hints come back on every path out of RunProcedure, cancelled or finished,
    // because it returns normally in each case.
    if (main && main->ScrollingWnd()) {
        main->ScrollingWnd()->SetDefaultHints();
    }
}

void CMenuNodeSensorCalibration::RunProcedure()
{
    const CString cancelled = TovraSupport::getLoadStringResource(IDS_SAVE_CANCELED);
    if (!FollowSteps(this, kBeforeFirstRun)) {
        Ask(this, IDS_SENSOR_CALIBRATION, cancelled);
        return;
    }
    CalibrateSensors1();
    // The first stage's outcome is shown whether the stage passed or failed, and the procedure
    // goes on to the second stage's instructions either way.
    Ask(this, IDS_SENSOR_CALIBRATION, m_strInstructTxt);
    if (!FollowSteps(this, kBeforeSecondRun)) {
        Ask(this, IDS_SENSOR_CALIBRATION, cancelled);
        return;
    }
    CalibrateSensors2();
    Ask(this, IDS_SENSOR_CALIBRATION, m_strInstructTxt);
    Ask(this, IDS_CALIBRATE_SENSORS, TovraSupport::getLoadStringResource(IDS_PRESS_OK_TO_EXIT));
}

void CMenuNodeSensorCalibration::CalibrateSensors1()
{
    Calibrate(CALIBRATION_STEP_FIRST);
}

void CMenuNodeSensorCalibration::CalibrateSensors2()
{
    Calibrate(CALIBRATION_STEP_SECOND);
}

void CMenuNodeSensorCalibration::Calibrate(DWORD mode)
{
    DWORD result = 0;
    {
        menu_pages::PrinterDriverCall printer;
        if (!printer.Request(IOCTL_PRN_CALIBRATE_SENSORS, &mode, sizeof mode, result)) {
            // A failed request counts as a failed calibration, whatever it left in result.
            result = 0;
        }
        if (printer.IsOpen()) {
            // The wait happens only when the driver was opened, so a missing driver fails at once
            // instead of pausing.
            Sleep(kRunMs);
        }
    }
    // The driver call has been closed by the end of the block before the outcome is recorded; only
    // a nonzero answer counts as calibrated.
    m_strInstructTxt = result != 0 ? L"Calibrated." : L"Failed to Calibrate.";
}
