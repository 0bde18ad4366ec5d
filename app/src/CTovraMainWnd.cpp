#include "CTovraMainWnd.h"

#include "CPrintJobCallbacks.h"
#include "CProcessScriptLanguageData.h"
#include "CSessionManager.h"
#include "CTovraApp.h"
#include "CTovraErrMsgHandler.h"
#include "CTovraMenu.h"
#include "CTovraMenuScrollingWnd.h"
#include "KZSettings.h"
#include "KZSupport.h"
#include "PanelLog.h"
#include "PrintServerPort.h"
#include "TovraIdleWnd.h"
#include "TovraSupport.h"
#include "UpgradeChanges.h"

#include "bedrock/CCeFileFind.h"
#include "bedrock/CEPrinter.h"
#include "easel/YInterface.h"
#include "jobgate/YServerInterface.h"
#include "mfc/CDataExchange.h"
#include "mfc/CWinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTovraMainWnd, KZMainWnd)

BEGIN_MESSAGE_MAP(CTovraMainWnd, KZMainWnd)
ON_WM_DEVICECHANGE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SYSKEYDOWN()
ON_REGISTERED_MESSAGE(TovraMainWndScriptMsgId, OnScriptMsg)
ON_REGISTERED_MESSAGE(TovraMainWndMenuingMsgId, OnMenuingMsg)
ON_WM_TIMER()
ON_WM_FONTCHANGE()
ON_WM_DESTROY()
ON_MESSAGE(WM_REBUILD_FOR_LANGUAGE, OnRebuildForLanguage)
END_MESSAGE_MAP()

namespace {

// wParam of WM_SETICON.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

} // namespace

CTovraMainWnd::CTovraMainWnd(CWnd* parent) : KZMainWnd(IDD), m_nMenuingMsgId(TovraMainWndMenuingMsgId)
{
    if (CWinApp* app = AfxGetApp()) {
        m_hIcon = app->LoadIcon(IDI_MAIN_ICON);
    }
}

CTovraMainWnd::~CTovraMainWnd()
{
    m_pLanguageNotice.reset(); // open over the menu
    delete m_pTovraMenu;
    delete m_pIdleWnd;
    delete m_pSessionManager;
    m_PrinterProperties.SetLabelSession(nullptr);
    delete m_pScriptData;
    delete m_pScrollingWnd;
    delete m_pPrintJobCallbacks;
    // A server that OnDestroy did not reach.
    StopPrintServer(true);
    delete m_pErrMsgHandler;
}

BOOL CTovraMainWnd::InterceptIMEMessage(MSG*)
{
    return FALSE;
}

void CTovraMainWnd::DoDataExchange(CDataExchange* dx)
{
    KZMainWnd::DoDataExchange(dx);
    DDX_Control(dx, IDC_ES_CONTROL, m_ESControl);
}

BOOL CTovraMainWnd::OnInitDialog()
{
    // Printer messages arrive from the base's initialisation on: their
    // handler exists before it.
    m_pErrMsgHandler = new CTovraErrMsgHandler; // lives as long as the window
    GetWindowRect(&m_rcWindow);
    KZMainWnd::OnInitDialog();
    SetFocus();

    m_ESControl.Initialize();
    m_ESControl.Visible(false);
    YInterface* drawing = m_ESControl.GetYInterface();
    drawing->SetRegistryKeyName(L"Software\\RHK\\SysSetup\\");
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    // The settings are applied before the print server starts.
    m_PrinterProperties.LoadAllSettings(drawing);
    m_pPrintJobCallbacks = new CPrintJobCallbacks(&m_ESControl);
    m_pScriptData = new CProcessScriptLanguageData(this, TovraMainWndScriptMsgId);
    StartPrintServer();
    CreateLabelSession();

    m_LanguageIni.LoadIniFile(OrbelSettings()->m_strLanguagesIni);
    const LOGFONTW font = UserInterfaceFont();
    TovraSupport::setTovraFont(font);
    GetClientRect(&m_rcClient);
    CreateScreens(font);

    CheckMaintenanceReminders();
    SyncLabelWithPrinter(true);
    SetFocus();
    SetFirstStatusState();
    app::UpgradeChanges::SettleLeftByAnEarlierRun();
    DeleteUpgradeFolders();
    return TRUE;
}

void CTovraMainWnd::CreateLabelSession()
{
    m_pSessionManager = new CSessionManager(m_ESControl.GetYInterface());
    m_pSessionManager->ScriptMessageId = TovraMainWndScriptMsgId;
    InstallJobCallbacks();
    m_PrinterProperties.SetLabelSession(m_pSessionManager);
    PushSystemFontsToSession();
    m_pSessionManager->setXOffset(m_PrinterProperties.GetHorzOffsetInches());
    m_pSessionManager->setYOffset(m_PrinterProperties.GetVertOffsetInches());
}

void CTovraMainWnd::CreateScreens(const LOGFONTW& font)
{
    // The menu over the client area in the same font, hidden until asked for.
    m_pTovraMenu = new CTovraMenu(this, m_rcClient, m_nMenuingMsgId, &font);
    m_pIdleWnd = new TovraIdleWnd(m_rcClient, this);
    if (CEPrinter::PrinterSupportsRDQ() && m_nPCLinkTimer == 0) {
        m_nPCLinkTimer = SetTimer(PCLINK_TIMER_ID, PCLINK_WAIT_MS, nullptr);
    }
    m_nMode = MODE_STATUS_SCREEN;
    m_pIdleWnd->ShowWindow(SW_SHOW);
    SetFocus();
    m_pIdleWnd->BringWindowToTop();
    m_pIdleWnd->UpdateWindow();
    // The key-hint bar, hidden until the menu shows.
    m_pScrollingWnd = new CTovraMenuScrollingWnd(CRect(0, KEY_HINT_BAR_TOP, m_rcClient.right, m_rcClient.bottom), this);
    m_pScrollingWnd->BringWindowToTop();
    m_pScrollingWnd->ShowWindow(SW_HIDE);
}

void CTovraMainWnd::SetFirstStatusState()
{
    const bool usbOnly = m_PrinterProperties.m_ConnectionType == TovraPrinterProperties::PrinterConnectionSettings::USB_ONLY;
    if (CEPrinter::PrinterSupportsRDQ() && !usbOnly) {
        return; // initialising until the host link reports or timer 2 ends
    }
    if (m_nPCLinkTimer != 0) {
        KillTimer(m_nPCLinkTimer);
        m_nPCLinkTimer = 0;
    }
    m_pIdleWnd->SetState(CEPrinter::PrinterSupportsRDQ() ? TovraIdleWnd::READY_STATE_USBONLY
                                                         : TovraIdleWnd::READY_STATE);
}

void CTovraMainWnd::DeleteUpgradeFolders()
{
    KZSettings* settings = OrbelSettings();
    for (const CString* folder :
         {&settings->m_strBootUpgradeDir, &settings->m_strSafeUpgradeDir, &settings->m_strAppUpgradeDir}) {
        // Links inside go as links; nothing outside the folder is followed.
        if (DirExists(*folder)) {
            CCeFileFind::DeleteDirectory(*folder);
        }
    }
}

void CTovraMainWnd::OnDestroy()
{
    FreeQueuedScriptData();
    FreeQueuedMenuingData();
    m_pStorePopup.reset();
    KZMainWnd::OnDestroy();
}

void CTovraMainWnd::StartPrintServer()
{
    if (m_bPrintServerStarted) {
        return;
    }
    // Set whatever the start gives: a port that cannot be served now (in the
    // server's log) is tried again by the next restart (a new cut setting).
    m_bPrintServerStarted = true;
    if (!m_pPrintServer) {
        m_pPrintServer = new YServerInterface(PLATFORM_ARM);
    }
    const PrintServerPort port = ReadPrintServerPort();
    CString current;
    CString upgrade;
    GetVersionStrings(current, upgrade);
    m_pPrintServer->SetVersionString(current);
    m_pPrintServer->StartServer(port.connection, port.port, port.baudRate, CString(), this, TovraMainWndScriptMsgId,
                                &m_PrinterProperties.m_nCutSetting);
}

bool CTovraMainWnd::TakeHostJob(const BYTE* data, int length, DWORD hostJob, CString* notTaken)
{
    if (!m_pScriptData) {
        if (notTaken) *notTaken = L"the panel has no job intake";
        return false;
    }
    CString why;
    if (m_pScriptData->ProcessHostJob(data, length, hostJob, &why)) {
        return true;
    }
    // The print server's log names it; so does the panel's, where a job from
    // the drive that holds no whole job is named.
    PanelLog(L"Host job not printed: " + why);
    if (notTaken) *notTaken = why;
    return false;
}

bool CTovraMainWnd::GetVersionStrings(CString& current, CString& upgrade)
{
    return ::GetVersionStrings(current, upgrade);
}

bool CTovraMainWnd::FindBootUpgradeFolder(CString* folder)
{
    return ::FindBootUpgradeFolder(folder);
}

void CTovraMainWnd::UpdatePrinterData(bool updateView, bool fullStatus)
{
    KZSupport::UpdatePrinterDataFromFirmwareToRegistry(updateView, fullStatus);
}
