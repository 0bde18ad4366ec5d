// The main window's side of the job road: the codes of the script message
// (a complete job, its progress, the print speed and density it asks for, the
// host link's state and texts), a script file printed from the menu, the
// label session's questions, the print interface's message filter and the
// start of the remote-link program.
#include "CTovraMainWnd.h"

#include "CPrintJobCallbacks.h"
#include "CProcessScriptLanguageData.h"
#include "CSessionManager.h"
#include "CTovraAddTextPromptPageDlg.h"
#include "CTovraApp.h"
#include "CTovraErrMsgHandler.h"
#include "CTovraMenuScrollingWnd.h"
#include "MenuPageFiles.h"
#include "MenuPageSupport.h"
#include "PanelLog.h"
#include "TovraIdleWnd.h"
#include "TovraSupport.h"

#include "jobgate/YServerInterface.h"
#include "mfc/MessageLoop.h"
#include "platen/YPrintInterface.h"
#include "wince/Errors.h"
#include "wince/Files.h"
#include "wince/Processes.h"
#include "wince/Utf8.h"

#include <cmath>

namespace {

// Codes of the script message that the print server posts beyond the host
// job's start and end.
constexpr WPARAM SERVER_MSG_HOST_JOB_PRINTING = 5;
constexpr WPARAM SERVER_MSG_LAUNCH_REMOTE_LINK = 9;
constexpr WPARAM SERVER_MSG_PCLINK_READY = 0x2c;
constexpr WPARAM SERVER_MSG_LINK_SKU = 0x2d;
constexpr WPARAM SERVER_MSG_LINK_PROTOCOL = 0x2e;
constexpr WPARAM SERVER_MSG_LINK_FIRMWARE = 0x2f;
constexpr WPARAM SERVER_MSG_LINK_INTERFACES = 0x30;
constexpr WPARAM SERVER_MSG_PCLINK_GONE = 0x31;

// The link texts in m_strLinkInfo, as the configuration label lists them,
// and the text each of the codes 0x2d to 0x30 carries.
constexpr int LINK_INFO_SKU = 0;
constexpr int LINK_INFO_FIRMWARE = 1;
constexpr int LINK_INFO_PROTOCOL = 2;
constexpr int LINK_INFO_INTERFACES = 3;
constexpr int kLinkInfoOfCode[] = {LINK_INFO_SKU, LINK_INFO_PROTOCOL, LINK_INFO_FIRMWARE, LINK_INFO_INTERFACES};

constexpr const wchar_t* kRemoteLinkProgram = L"\\SD\\BOOT\\BOLLARD.EXE";

constexpr UINT IDS_OK_PRINT = 1022;          // "OK = Print"
constexpr UINT IDS_MENU_CANCEL = 1021;       // "Menu = Cancel"
constexpr UINT IDS_ENTER_TEXT = 1525;        // "Enter Text"
constexpr UINT IDS_PROMPT_HOW = 1526;        // "Use USB keyboard or barcode scanner to enter text."
constexpr UINT IDS_ENTER_BARCODE = 1527;     // "Enter Barcode"

// A whole file read into bytes, or why not.
enum class FileRead { Done, CannotOpen, TooLarge };

FileRead ReadWholeFile(const CString& path, std::vector<BYTE>& bytes, long long limit)
{
    const HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return FileRead::CannotOpen;
    }
    DWORD high = 0;
    SetLastError(ERROR_SUCCESS);
    const DWORD low = GetFileSize(file, &high);
    const long long size = (static_cast<long long>(high) << 32) | low;
    FileRead result = FileRead::Done;
    if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
        result = FileRead::CannotOpen;
    } else if (size > limit) {
        result = FileRead::TooLarge;
    } else {
        bytes.resize(static_cast<size_t>(size));
        DWORD read = 0;
        if (size > 0 && (!ReadFile(file, bytes.data(), static_cast<DWORD>(size), &read, nullptr) || read != size)) {
            result = FileRead::CannotOpen;
        }
    }
    CloseHandle(file);
    return result;
}

// What became of the job the session ran last, as the print server learns
// it: a job begun is the panel's, and one that a cancel or a quit cut short
// (the panel's log says so, however many labels it printed) is cancelled for
// the server too, never printed again; one the engine failed is neither run
// nor cancelled.
YServerInterface::HostJobEnd EndOfHostJob(const CSessionManager& session)
{
    if (session.JobCutShort()) return YServerInterface::HostJobEnd::Cancelled;
    if (!session.EngineFailure().IsEmpty()) return YServerInterface::HostJobEnd::EngineFailed;
    return YServerInterface::HostJobEnd::Ran;
}

} // namespace

bool FilterScriptMessage(void*, UINT message, WPARAM wParam, LPARAM)
{
    if (message != TovraMainWndScriptMsgId) {
        return true;
    }
    // The job's own print speed and density are in force for its labels.
    const WPARAM code = wParam & 0xFF;
    return code == SCRIPT_MSG_PRINT_SPEED || code == SCRIPT_MSG_PRINT_DENSITY;
}

void CTovraMainWnd::FreeQueuedScriptData()
{
    MSG msg;
    while (::PeekMessage(&msg, m_hWnd, TovraMainWndScriptMsgId, TovraMainWndScriptMsgId, PM_REMOVE)) {
        const WPARAM code = msg.wParam & 0xFF;
        if (code == SCRIPT_MSG_JOB_READY) delete reinterpret_cast<ScriptingData*>(msg.lParam);
        if (code >= SERVER_MSG_LINK_SKU && code <= SERVER_MSG_LINK_INTERFACES) menuing_data::Take<CString>(msg.lParam);
    }
}

LRESULT CTovraMainWnd::OnScriptMsg(WPARAM wParam, LPARAM lParam)
{
    switch (wParam & 0xFF) {
    case SERVER_MSG_HOST_JOB_STARTED:
        if (TakeServerState(TovraIdleWnd::PRINTING_USB_STATE)) {
            ShowIdleScreen();
        }
        break;
    case SERVER_MSG_HOST_JOB_ENDED:
        if (TakeServerState(TovraIdleWnd::READY_STATE)) {
            UpdateSupplyDisplay();
            ShowScreenOfMode();
        }
        if (m_pPrintServer) {
            m_pPrintServer->HaveFirmwareError(false, 0);
        }
        break;
    case SERVER_MSG_HOST_JOB_PRINTING:
        if (TakeServerState(TovraIdleWnd::PRINTING_USB_UPDATE_STATE)) {
            ShowIdleScreen();
        }
        break;
    case SERVER_MSG_LAUNCH_REMOTE_LINK:
        LaunchBollard();
        break;
    case SCRIPT_MSG_JOB_READY:
        ProcessJob(std::unique_ptr<ScriptingData>(reinterpret_cast<ScriptingData*>(lParam)));
        break;
    case SCRIPT_MSG_PARSING:
        ShowStatusState(TovraIdleWnd::PARSING_STATE);
        break;
    case SCRIPT_MSG_PRINTING:
        ShowStatusState(TovraIdleWnd::PRINTING_STATE);
        break;
    case SCRIPT_MSG_DONE:
        JobDone();
        break;
    case SCRIPT_MSG_PRINT_SPEED:
        ApplyJobPrintSpeed(lParam);
        break;
    case SCRIPT_MSG_PRINT_DENSITY:
        ApplyJobEnergyDensity(lParam);
        break;
    case SERVER_MSG_PCLINK_READY:
        PCLinkReady();
        break;
    case SERVER_MSG_LINK_SKU:
    case SERVER_MSG_LINK_PROTOCOL:
    case SERVER_MSG_LINK_FIRMWARE:
    case SERVER_MSG_LINK_INTERFACES:
        TakeLinkInfo(kLinkInfoOfCode[(wParam & 0xFF) - SERVER_MSG_LINK_SKU], lParam);
        break;
    case SERVER_MSG_PCLINK_GONE:
        PCLinkGone();
        break;
    default:
        break; // 0x25 (a prompted field) among them
    }
    return 0;
}

void CTovraMainWnd::ShowStatusState(int state)
{
    if (m_pIdleWnd) {
        m_pIdleWnd->SetState(state);
        ShowIdleScreen();
    }
}

bool CTovraMainWnd::TakeServerState(int state)
{
    // A host's job arriving, or the host link coming and going, while the
    // panel prints does not make its screen say Ready (where the Menu key
    // opens the menu) or receiving.
    if (!m_pIdleWnd || (m_pSessionManager && m_pSessionManager->JobRunning())) {
        return false;
    }
    m_pIdleWnd->SetState(state);
    return true;
}

void CTovraMainWnd::ShowScreenOfMode()
{
    if (m_nMode == MODE_STATUS_SCREEN) {
        ShowIdleScreen();
    } else {
        ShowMenu();
    }
}

void CTovraMainWnd::ProcessJob(std::unique_ptr<ScriptingData> job)
{
    if (!job || !m_pSessionManager) {
        return;
    }
    if (m_pSessionManager->JobRunning()) {
        // A dialog of the running job (or built-in label) let it in: the
        // session is not entered twice; it goes once that job has ended.
        m_HeldJobs.push_back(std::move(job));
        return;
    }
    // The print server keeps a host job until it learns what became of it;
    // it knows the job by its number, as the bytes may have changed.
    const DWORD hostJob = job->GetHostJob();
    // Host jobs wait while the printer cannot print: one that a condition
    // stopped as it came is not begun, and waits again at the server; so
    // does one that comes as the program quits, which would only end at once.
    if (hostJob != YServerInterface::kNoHostJob && m_pPrintServer &&
        (mfc::QuitPending() || TovraSupport::GetStoppingCondition() != 0)) {
        m_pPrintServer->JobDone(hostJob, YServerInterface::HostJobEnd::NotBegun);
        return;
    }
    ShowStatusState(TovraIdleWnd::RECEIVING_DATA_STATE);
    // A spool file's job that an earlier run cut off goes on after the
    // labels it printed; the server learns the engine's number of each label.
    YPrintInterface* print = m_ESControl.GetYPrintInterface();
    const long long printedBefore = m_pPrintServer ? m_pPrintServer->LabelsPrintedBefore(hostJob) : 0;
    if (print) print->SkipLabels(printedBefore);
    m_dwRunningHostJob = hostJob;
    m_pSessionManager->ProcessData(job.release());
    m_dwRunningHostJob = YServerInterface::kNoHostJob;
    if (print) print->SkipLabels(0);
    UpdateSupplyDisplay();
    // Behind the ended job's own messages, and ahead of a host job that the
    // server hands on next.
    PostHeldJobs();
    if (!m_pPrintServer) {
        return;
    }
    const YServerInterface::HostJobEnd end = EndOfHostJob(*m_pSessionManager);
    const std::string told = m_pPrintServer->JobDone(hostJob, end, m_pSessionManager->JobLabelsPrinted(),
                                                     wince::ToUtf8(m_pSessionManager->EngineFailure().GetString()));
    // What the server made of a job the engine failed (where it waits) is
    // the panel's to tell too, and the screen says that the engine failed.
    if (end == YServerInterface::HostJobEnd::EngineFailed && !told.empty()) {
        PanelLog(L"Host job: " + CString(wince::FromUtf8(told).c_str()));
        ShowEngineFailure(print ? print->GetLastEngineError() : 0,
                          printedBefore + m_pSessionManager->JobLabelsPrinted());
    }
}

void CTovraMainWnd::ShowEngineFailure(DWORD engineError, long long labelsPrinted)
{
    // "Engine error 29 after 42 labels.": what the LCD's few lines hold; the
    // logs say the rest.
    CString message;
    message.Format(L"Engine error %lu after %lld label%s.", static_cast<unsigned long>(engineError), labelsPrinted,
                   labelsPrinted == 1 ? L"" : L"s");
    ShowMessageDialog(PRINT_JOB_MESSAGE_CODE, CTovraErrMessageDlg::MSG_DLG_ICON_D, L"Print Failed", message);
}

void CTovraMainWnd::HostLabelPrinted(DWORD engineLabel)
{
    CTovraMainWnd* main = TovraMainWnd();
    if (main && main->m_pPrintServer && main->m_dwRunningHostJob != YServerInterface::kNoHostJob) {
        main->m_pPrintServer->LabelPrinted(main->m_dwRunningHostJob, engineLabel);
    }
}

void CTovraMainWnd::PostHeldJobs()
{
    for (std::unique_ptr<ScriptingData>& held : m_HeldJobs) {
        if (PostMessage(TovraMainWndScriptMsgId, SCRIPT_MSG_JOB_READY, reinterpret_cast<LPARAM>(held.get()))) {
            held.release();
        }
    }
    m_HeldJobs.clear();
}

void CTovraMainWnd::JobDone()
{
    // A job that came under a built-in label's dialog goes now.
    PostHeldJobs();
    if (m_pIdleWnd) {
        m_pIdleWnd->SetState(TovraIdleWnd::READY_STATE);
        ShowScreenOfMode();
    }
    m_PrinterProperties.ApplyPrintOptions();
    // The engine's own speed and density again, after a job that set them.
    if (m_nSavedPrintSpeed != 0) {
        TovraSupport::SetPrintSpeed(m_nSavedPrintSpeed);
        m_nSavedPrintSpeed = 0;
    }
    if (m_nSavedEnergyDensity != 0) {
        TovraSupport::SetEnergyDensity(m_nSavedEnergyDensity / 100.0);
        m_nSavedEnergyDensity = 0;
    }
}

// A job may set its speed and density more than once: the engine's own
// values are saved at the first and put back when the job is done.
void CTovraMainWnd::ApplyJobPrintSpeed(LPARAM speed)
{
    if (m_nSavedPrintSpeed == 0) {
        m_nSavedPrintSpeed = TovraSupport::GetPrintSpeed();
    }
    TovraSupport::SetPrintSpeed(static_cast<DWORD>(speed));
}

void CTovraMainWnd::ApplyJobEnergyDensity(LPARAM tenThousandths)
{
    if (m_nSavedEnergyDensity == 0) {
        // Rounded: 1.15 is 114.99... in binary.
        m_nSavedEnergyDensity = static_cast<int>(std::lround(TovraSupport::GetEnergyDensity() * 100));
    }
    TovraSupport::SetEnergyDensity(static_cast<double>(tenThousandths) / 10000.0);
}

void CTovraMainWnd::PCLinkReady()
{
    if (m_nPCLinkTimer != 0) {
        KillTimer(m_nPCLinkTimer);
        m_nPCLinkTimer = 0;
    }
    const bool usbOnly =
        m_PrinterProperties.m_ConnectionType == TovraPrinterProperties::PrinterConnectionSettings::USB_ONLY;
    TakeServerState(usbOnly ? TovraIdleWnd::READY_STATE_USBONLY : TovraIdleWnd::READY_STATE);
}

void CTovraMainWnd::PCLinkGone()
{
    TakeServerState(TovraIdleWnd::READY_STATE_USBONLY);
    for (CString& text : m_strLinkInfo) {
        text.Empty();
    }
}

void CTovraMainWnd::TakeLinkInfo(int index, LPARAM text)
{
    // The print server's string is ours once posted.
    if (const std::unique_ptr<CString> posted = menuing_data::Take<CString>(text)) {
        m_strLinkInfo[index] = *posted;
    }
}

void CTovraMainWnd::PrintFile(CString path)
{
    // The name as the file list showed it: a control character in it as a mark.
    const CString shown = menu_pages::ShownName(path);
    std::vector<BYTE> bytes;
    // The intake takes no larger job: a larger file is refused whole, not cut.
    switch (ReadWholeFile(path, bytes, CProcessScriptLanguageData::MAX_JOB_BYTES)) {
    case FileRead::CannotOpen:
        ShowMessageDialog(SCRIPT_FILE_MESSAGE_CODE, CTovraErrMessageDlg::MSG_DLG_ICON_D, L"File not Found",
                          L"Can't Open File: " + shown);
        return;
    case FileRead::TooLarge:
        ShowMessageDialog(SCRIPT_FILE_MESSAGE_CODE, CTovraErrMessageDlg::MSG_DLG_ICON_D, L"File too Big",
                          L"Too Much Data in File: " + shown);
        return;
    case FileRead::Done:
        break;
    }
    if (bytes.empty()) {
        ShowMessageDialog(SCRIPT_FILE_MESSAGE_CODE, CTovraErrMessageDlg::MSG_DLG_ICON_D, L"File Has no Data",
                          L"No Data in File: " + shown);
        return;
    }
    // A file is one job: it begins and ends one, whatever came before. One
    // that holds no whole job prints nothing, and the user learns so and why.
    CString notPrinted;
    if (m_pScriptData &&
        !m_pScriptData->ProcessIncomingFile(bytes.data(), static_cast<int>(bytes.size()), &notPrinted)) {
        PanelLog(L"Script file " + shown + L" not printed: " + notPrinted);
        ShowMessageDialog(SCRIPT_FILE_MESSAGE_CODE, CTovraErrMessageDlg::MSG_DLG_ICON_D, L"File Has no Job",
                          L"No Complete Job in File: " + shown);
    }
}

void CTovraMainWnd::LaunchBollard()
{
    WIN32_FIND_DATA found{};
    const HANDLE find = FindFirstFile(kRemoteLinkProgram, &found);
    if (find != INVALID_HANDLE_VALUE) {
        FindClose(find);
        m_bOutsideActivity = true;
        PROCESS_INFORMATION process{};
        // It takes over as the panel ends, and goes on after it.
        if (!CreateProcess(kRemoteLinkProgram, nullptr, nullptr, nullptr, FALSE, wince::kOutliveThisProgram, nullptr,
                           nullptr, nullptr, &process)) {
            m_bOutsideActivity = false;
            return; // the panel runs on
        }
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        m_bOutsideActivity = false;
    }
    if (CWnd* main = AfxGetMainWnd()) {
        main->PostMessage(WM_QUIT, 0, 0);
    }
}

// ---- the label session's callbacks ----

void CTovraMainWnd::InstallJobCallbacks()
{
    m_pSessionManager->MismatchCallback = &CTovraMainWnd::PromptSupplyMismatch;
    m_pSessionManager->ScriptErrorCallback = &CTovraMainWnd::PromptScriptErrors;
    m_pSessionManager->BeforePrintCallback = &CTovraMainWnd::ClearPrintJobCancelledFlag;
    if (YPrintInterface* print = m_ESControl.GetYPrintInterface()) {
        print->m_pfnMessageFilter = &FilterScriptMessage;
        print->m_pfnLabelPrinted = &CTovraMainWnd::HostLabelPrinted;
    }
}

bool CTovraMainWnd::PromptSupplyMismatch(bool isTape)
{
    return isTape ? TovraSupport::PromptMisMatchTape() : TovraSupport::PromptMisMatchRibbon();
}

bool CTovraMainWnd::PromptScriptErrors()
{
    return TovraSupport::PromptContinueOnScriptingErrors();
}

void CTovraMainWnd::ClearPrintJobCancelledFlag()
{
    // The handler's flag, which the print server is told, starts afresh for
    // each print; a condition that ended the job has done so in the session.
    CTovraMainWnd* main = TovraMainWnd();
    if (main && main->m_pErrMsgHandler) {
        main->m_pErrMsgHandler->setPrintJobCancelledFlag(false);
    }
}

// ---- the variable-data prompt ----

int CTovraMainWnd::ShowTextPrompt(CString title, CString message, int kind, CString& result)
{
    if (title.IsEmpty()) {
        title = TovraSupport::getLoadStringResource(kind == 0 ? IDS_ENTER_TEXT : IDS_ENTER_BARCODE);
    }
    // A field with no text of its own shows how to enter one; that hint is
    // no answer, and Return on it leaves the field empty.
    const bool hintOnly = message.IsEmpty();
    if (hintOnly) {
        message = TovraSupport::getLoadStringResource(IDS_PROMPT_HOW);
    }
    ShowDialogHints(TovraSupport::getLoadStringResource(IDS_OK_PRINT),
                    TovraSupport::getLoadStringResource(IDS_MENU_CANCEL));
    CTovraAddTextPromptPageDlg dialog(this, title, message);
    m_pTextPromptDlg = &dialog;
    const INT_PTR answer = dialog.DoModal();
    m_pTextPromptDlg = nullptr;
    RestoreDialogHints();

    switch (answer) {
    case IDOK:
        result = dialog.getMessageText();
        if (hintOnly && result == message) {
            result.Empty();
        }
        return 1;
    case IDCANCEL:
        result.Empty();
        return -1;
    case 3:
    case -1:
        result.Empty();
        return 0;
    default:
        return 0;
    }
}
