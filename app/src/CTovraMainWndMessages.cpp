// The main window's printer messages: the handler's actions, the message
// dialogs, the cut and tear notices and the print settings read back from
// the engine.
#include "CTovraMainWnd.h"

#include "CMenuNode.h"
#include "CMenuNodeEnergy.h"
#include "CMenuNodePrintSpeed.h"
#include "CSessionManager.h"
#include "CTovraMenu.h"
#include "CTovraErrMsgHandler.h"
#include "CTovraMenuScrollingWnd.h"
#include "TovraIdleWnd.h"
#include "TovraSupport.h"

#include "bedrock/CEPrinter.h"
#include "jobgate/YServerInterface.h"
#include "wince/Time.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

bool g_bPrinterMessagesEnabled = true;

namespace {

using Action = CTovraErrMsgHandler::TovraMsgCodeActions_t;

constexpr COrbelPrinter::AppMessage_t kNoErrorsDetected = COrbelPrinter::AppMessage_t(0);
constexpr COrbelPrinter::AppMessage_t kCoverClosed = COrbelPrinter::AppMessage_t(7);
constexpr COrbelPrinter::AppMessage_t kMediaCannotBeCut = COrbelPrinter::AppMessage_t(1028);
constexpr COrbelPrinter::AppMessage_t kMediaCannotBeTorn = COrbelPrinter::AppMessage_t(1029);
// The cover's switch settles before the dialog closes.
constexpr DWORD kCoverSettleMs = 500;

constexpr UINT IDS_PRINT_ANYWAY = 1023; // "OK = Print anyway"
constexpr UINT IDS_MENU_CANCEL = 1021;  // "Menu = Cancel"

// The densities of energy levels 1 to 10, in thousandths.
constexpr int kLevelDensities[] = {850, 900, 950, 970, 1000, 1030, 1050, 1070, 1100, 1150};
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = static_cast<int>(std::size(kLevelDensities));
// Between the table's densities the level follows this line.
constexpr double kLineOrigin = 0.8413;
constexpr double kLineSlope = 33.222591362126245;

// The menu's print-speed and print-energy rows, when there is a menu.
CMenuNode* PrintSpeedRow(const CTovraMenu* menu)
{
    return menu ? menu->m_pPrintSpeedNode : nullptr;
}
// A message dialog's end makes the main window active; over another dialog
// (a level, a prompt, the USB test) that one gets its keys back.
class FocusReturn {
public:
    FocusReturn() : m_before(::GetFocus()) {}
    ~FocusReturn()
    {
        if (m_before && ::IsWindow(m_before) && ::IsWindowEnabled(m_before)) ::SetFocus(m_before);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    HWND m_before;
};

CMenuNode* PrintEnergyRow(const CTovraMenu* menu)
{
    return menu ? menu->m_pEnergyNode : nullptr;
}

// Media and ribbon out: the conditions whose rules may answer with the
// resume question.
bool MayInterruptJobs(const CTovraErrMsgHandler& handler, COrbelPrinter::AppMessage_t code)
{
    const CTovraErrMsgHandler::CTovraErrMsgCodeElements* element = handler.getErrMsgCodeElement(code);
    return element && std::any_of(element->m_Rules.begin(), element->m_Rules.end(), [](const auto& rule) {
               return rule.m_nAction == CTovraErrMsgHandler::MSG_ACTION_SHOW_INTERRUPTED;
           });
}

} // namespace

bool CTovraMainWnd::ProcessPrinterMessage(COrbelPrinter::AppMessage_t code)
{
    if (!g_bPrinterMessagesEnabled) {
        TakeFocus();
        return false;
    }
    if (code == kCoverClosed) {
        Sleep(kCoverSettleMs);
        if (m_pMsgDlg) {
            m_pMsgDlg->CancelDialog();
            m_pMsgDlg = nullptr;
        }
        SyncLabelWithPrinter(false);
        return true;
    }

    const Action action = m_pErrMsgHandler->HandlePrinterMsg(code);
    const bool cancelsJobs = m_pErrMsgHandler->getPrintJobCancelledFlag();
    if (m_pPrintServer) {
        m_pPrintServer->HaveFirmwareError(cancelsJobs, code);
    }
    // Media or ribbon out that the table answers with the resume question
    // interrupts the job; so does either of them again until the printer
    // reports no errors (a label refused for it, the other one with it):
    // the table's answer holds as long as the condition does. Any other
    // condition that cancels jobs ends the job now, as its dialog will say:
    // the handler's flag follows the next message (the condition cleared, a
    // label printed) before the job looks.
    if (code == kNoErrorsDetected) {
        m_bInterruptionStands = false;
    } else if (action == CTovraErrMsgHandler::MSG_ACTION_SHOW_INTERRUPTED) {
        m_bInterruptionStands = true;
    }
    if (cancelsJobs && m_bInterruptionStands && MayInterruptJobs(*m_pErrMsgHandler, code)) {
        InterruptJob();
    } else if (cancelsJobs) {
        EndJobForCondition();
    }

    bool handled = true;
    switch (action) {
    case CTovraErrMsgHandler::MSG_ACTION_SHOW_DIALOG:
    case CTovraErrMsgHandler::MSG_ACTION_SHOW_DIALOG_ALT:
        ShowMessageOfCode(code);
        break;
    case CTovraErrMsgHandler::MSG_ACTION_CLOSE_DIALOG:
        if (m_pMsgDlg) {
            m_pMsgDlg->CancelDialog();
        }
        break;
    case CTovraErrMsgHandler::MSG_ACTION_SUPPLY_CHANGED: {
        const bool firstTime = m_bFirstTime;
        SyncLabelWithPrinter(firstTime);
        m_bFirstTime = false;
        break;
    }
    case CTovraErrMsgHandler::MSG_ACTION_POWER_OFF:
    case CTovraErrMsgHandler::MSG_ACTION_WAKE_UP:
    case CTovraErrMsgHandler::MSG_ACTION_JOB_STARTED:
    case CTovraErrMsgHandler::MSG_ACTION_CUT_DONE:
        break;
    case CTovraErrMsgHandler::MSG_ACTION_SHOW_INTERRUPTED:
        ShowMessageOfCode(code);
        // The screen of a job that can still go on (nothing ended it under
        // the dialog); the job asks before its next label.
        if (m_pIdleWnd && m_pSessionManager && m_pSessionManager->JobCanResume()) {
            m_pIdleWnd->SetState(TovraIdleWnd::PRINTING_INTERUPTED_STATE);
        }
        break;
    default:
        handled = false;
        break;
    }
    TakeFocus();
    return handled;
}

void CTovraMainWnd::EndJobForCondition()
{
    // Between jobs this ends nothing: each job starts uncancelled.
    if (m_pSessionManager) {
        m_pSessionManager->CancelJob();
    }
    // A job that cannot go on is not asked whether to: an open question
    // closes as Quit does.
    if (m_pInterruptDlg) {
        m_pInterruptDlg->CancelDialog();
    }
}

void CTovraMainWnd::InterruptJob()
{
    if (m_pSessionManager) {
        m_pSessionManager->InterruptJob();
    }
}

bool CTovraMainWnd::AskToResumeJob()
{
    if (!m_pSessionManager || !m_pIdleWnd) {
        return false;
    }
    // The job's own screen, whatever came meanwhile, shown interrupted: its
    // texts are the question's.
    m_pIdleWnd->SetState(TovraIdleWnd::PRINTING_UPDATE_STATE);
    m_pIdleWnd->SetState(TovraIdleWnd::PRINTING_INTERUPTED_STATE);
    const INT_PTR answer = RunResumeQuestion(m_pIdleWnd->getTitleText(), m_pIdleWnd->getMessageText());
    if (answer == IDOK) {
        m_pSessionManager->ResumeJob();
    } else if (answer == IDCANCEL) {
        m_pSessionManager->CancelJob();
    }
    return !m_pSessionManager->JobEnded();
}

INT_PTR CTovraMainWnd::RunResumeQuestion(CString title, CString message)
{
    const FocusReturn focusBack;
    CTovraErrMessageDlg question(this, CTovraErrMessageDlg::MSG_DLG_RESUME_QUIT, title, message);
    m_pInterruptDlg = &question;
    const INT_PTR answer = question.DoModal();
    m_pInterruptDlg = nullptr;
    if (m_pMsgDlg) {
        m_pMsgDlg->SetFocus(); // the dialog it showed over
    }
    if (m_pIdleWnd && answer == IDOK) {
        m_pIdleWnd->SetState(TovraIdleWnd::PRINTING_UPDATE_STATE);
    } else if (m_pIdleWnd && answer == IDCANCEL) {
        m_pIdleWnd->SetState(TovraIdleWnd::PRINTING_CANCELLED_STATE);
    }
    return answer;
}

int CTovraMainWnd::ShowMessageDialog(int code, CTovraErrMessageDlg::TovraMsgCodeDlg_t type, CString title,
                                     CString message)
{
    if (type == CTovraErrMessageDlg::MSG_DLG_RESUME_QUIT) {
        RunResumeQuestion(title, message);
        return 1;
    }
    const FocusReturn focusBack;
    if (m_pMsgDlg) {
        m_bDialogDropped = true;
        return 1; // a later condition's dialog is dropped, not queued
    }
    if (type == CTovraErrMessageDlg::MSG_DLG_MISMATCH) {
        RunMismatchDialog(type, title, message);
        return 1;
    }
    CTovraErrMessageDlg dialog(this, type, title, message);
    m_pMsgDlg = &dialog;
    dialog.DoModal();
    if (m_pPrintServer) {
        m_pPrintServer->HaveFirmwareError(false, 0);
    }
    m_pMsgDlg = nullptr;
    if (m_pInterruptDlg) {
        m_pInterruptDlg->SetFocus();
    }
    PostStandingCondition(code);
    PostWaitingReminder();
    return 1;
}

int CTovraMainWnd::RunMismatchDialog(CTovraErrMessageDlg::TovraMsgCodeDlg_t type, CString title, CString message)
{
    ShowDialogHints(TovraSupport::getLoadStringResource(IDS_PRINT_ANYWAY),
                    TovraSupport::getLoadStringResource(IDS_MENU_CANCEL));
    CTovraErrMessageDlg dialog(this, type, title, message);
    m_pMsgDlg = &dialog;
    const auto answer = static_cast<int>(dialog.DoModal());
    m_pMsgDlg = nullptr;
    if (m_pInterruptDlg) {
        m_pInterruptDlg->SetFocus();
    }
    RestoreDialogHints();
    PostStandingCondition(0);
    PostWaitingReminder();
    return answer;
}

void CTovraMainWnd::PostStandingCondition(int closedCode)
{
    // The one just closed is not shown again: the user has seen it. What
    // came while it was open, the engine still holds or has cleared; of two
    // that stand, the one raised last is the one that came under the dialog.
    // Nothing came under it: a condition that stands was seen already (a
    // reminder that follows its dialog does not bring it back).
    if (!std::exchange(m_bDialogDropped, false)) {
        return;
    }
    const UINT condition = TovraSupport::GetStoppingCondition();
    if (condition != 0 && condition != static_cast<UINT>(closedCode)) {
        PostMessage(m_nMenuingMsgId, MENUING_MSG_SHOW_MESSAGE, condition);
    }
}

void CTovraMainWnd::ShowDialogHints(CString hint1, CString hint2)
{
    SetHintTexts(hint1, hint2, false);
    if (m_pScrollingWnd) {
        m_pScrollingWnd->BringWindowToTop();
        m_pScrollingWnd->ShowWindow(SW_SHOW);
    }
}

void CTovraMainWnd::RestoreDialogHints()
{
    if (m_pScrollingWnd) {
        m_pScrollingWnd->SetDefaultHints();
        // The menu keeps its bar.
        if (m_nMode != MODE_MENU) {
            m_pScrollingWnd->ShowWindow(SW_HIDE);
        }
    }
}

void CTovraMainWnd::CheckCutTearMedia()
{
    bool canCut = true;
    bool canTear = true;
    if (!TovraSupport::GetCutTearMediaOptions(canCut, canTear)) {
        return;
    }
    const bool cutter = m_PrinterProperties.m_bCutterInstalled;
    if (!canCut && cutter) {
        PostMessage(PRINTER_APP_MESSAGE, kMediaCannotBeCut, 0);
    }
    if (!canTear && !cutter) {
        PostMessage(PRINTER_APP_MESSAGE, kMediaCannotBeTorn, 0);
    }
}

int CTovraMainWnd::EnergyLevelOfDensity(double density)
{
    // Nearest thousandth: a density a hair off the table still names its level.
    const auto onTable = std::find_if(std::begin(kLevelDensities), std::end(kLevelDensities),
                                      [&](int thousandths) { return std::fabs(density * 1000 - thousandths) < 0.5; });
    if (onTable != std::end(kLevelDensities)) {
        return static_cast<int>(onTable - std::begin(kLevelDensities)) + kMinLevel;
    }
    const double level = (density - kLineOrigin) * kLineSlope;
    if (!(level >= kMinLevel)) { // also a density that is no number
        return kMinLevel;
    }
    return level >= kMaxLevel ? kMaxLevel : static_cast<int>(level);
}

void CTovraMainWnd::ReadBackPrintSettings()
{
    const int speed = CEPrinter::GetPrintSpeed();
    const double density = CEPrinter::PrinterDensity();
    // 0 is what a failed request reads: the stored speed and its row stay,
    // as they do for a speed the model refuses (above 4000).
    const bool menuRows = !CEPrinter::PrinterHasPartialTovraUI();
    if (speed > 0) {
        m_PrinterProperties.SavePrintSpeed(static_cast<DWORD>(speed));
        if (CMenuNode* row = menuRows ? PrintSpeedRow(m_pTovraMenu) : nullptr) {
            ShowSpeedOnRow(*row);
        }
    }
    const int level = EnergyLevelOfDensity(density);
    m_PrinterProperties.SaveEnergyDensity(density, level);
    if (CMenuNode* row = menuRows ? PrintEnergyRow(m_pTovraMenu) : nullptr) {
        row->setCurrentMenuItemText(TovraPrinterProperties::FormatNumber(level));
    }
}

void CTovraMainWnd::ShowSpeedOnRow(CMenuNode& row)
{
    row.setCurrentMenuItemText(m_PrinterProperties.FormatPrintSpeed());
    // The row of the speed's whole inches per second, one row per inch up
    // to the fastest speed.
    constexpr long long kRows = TovraPrinterProperties::MAX_PRINT_SPEED / 1000;
    const long long inchesPerSecond = (static_cast<long long>(m_PrinterProperties.m_nPrintSpeed) + 500) / 1000;
    row.setDefIndex(static_cast<int>(std::clamp(inchesPerSecond - 1, 0LL, kRows - 1)));
}

void CTovraMainWnd::SetHintTexts(CString hint1, CString hint2, bool icons)
{
    if (m_pScrollingWnd) {
        // The bar lays its hints out afresh.
        m_pScrollingWnd->SetHintTexts(hint1, hint2, icons);
    }
}

void CTovraMainWnd::TakeFocus()
{
    // A modal dialog disables the window it runs over.
    if (IsWindowEnabled()) {
        SetFocus();
    }
}
