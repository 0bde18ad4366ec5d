/*
 * The application's main window. For its lifetime it holds the animation library chosen by printer
 * type and the bitmap library. It reads and writes the document-type file path under the registry
 * key it sets, and answers printer application messages, acting only on a supply change. Like the
 * pop-ups, it shows its background fader while disabled, counting nested disables. It owns the
 * print server, which is stopped and deleted on destroy and again in the destructor, and it turns
 * an exception escaping its message loop into a log entry and a printer reboot.
 */
#include "KZMainWnd.h"

#include "ESControl.h"
#include "KZSettings.h"
#include "PanelLog.h"

#include "bedrock/Bedrocktem.h"
#include "easel/YInterface.h"
#include "jobgate/YServerInterface.h"
#include "mfc/CDC.h"
#include "mfc/MessageLoop.h"
#include "mfc/Resources.h"
#include "wince/Time.h"
#include "wince/Utf8.h"

#include <exception>

IMPLEMENT_DYNAMIC(KZMainWnd, CEMainWnd)

BEGIN_MESSAGE_MAP(KZMainWnd, CEMainWnd)
    ON_MESSAGE(PRINTER_APP_MESSAGE, OnPrinterMessage)
END_MESSAGE_MAP()

namespace {

// The animations of the printer's model, unless the system turned them off.
HINSTANCE LoadAnimationLibrary()
{
    // The marker file's presence alone switches animations off: no library is loaded and nullptr
    // is returned.
    if (Bedrocktem::FileExists(Bedrocktem::SystemPathName(L"\\boot\\NoAnimations"))) {
        return nullptr;
    }
    switch (CEPrinter::GetPrinterType()) {
    case 58:
        return AfxLoadLibrary(L"selkaAnimation.dll");
    case 60:
    case 61:
        return AfxLoadLibrary(L"morvidAnimation.dll");
    default:
        return AfxLoadLibrary(L"orbelAnimation.dll");
    }
}

} // namespace

KZMainWnd::KZMainWnd(int dialogTemplateId)
    : CEMainWnd(static_cast<UINT>(dialogTemplateId), true, nullptr), m_pRegObj(std::make_unique<CRegistryManager>())
{
    m_pRegObj->SetMainKey(L"Software\\RHK");
    m_strDocTypeFilePath = m_pRegObj->GetRegistryString(L"APPLaunch", L"DocTypeFilePath", L"");
    m_hAnimationLib = LoadAnimationLibrary();
    m_hBitmapLib = AfxLoadLibrary(L"kzbitmaps.dll");
    // Saved at construction, before OnInitDialog may set a timeout.
    m_nSavedSleepTimeout = GetSleepTimeout();
}

KZMainWnd::~KZMainWnd()
{
    // A server that OnDestroy did not reach is not left running.
    KZMainWnd::StopPrintServer(true);
    m_pRegObj.reset();
    if (m_hBitmapLib) {
        AfxFreeLibrary(m_hBitmapLib);
    }
    if (m_hAnimationLib) {
        AfxFreeLibrary(m_hAnimationLib);
    }
}

INT_PTR KZMainWnd::DoModal()
{
    std::string escaped;
    try {
        // The three loop and time-budget exceptions pass out unchanged. Any other is logged with
        // its message, the window is destroyed, the printer is rebooted and -1 is returned.
        return CEMainWnd::DoModal();
    } catch (const mfc::LoopStalled&) {
        throw; // the manual clock's signals belong to whoever drives the loop
    } catch (const mfc::LoopSpinning&) {
        throw;
    } catch (const wince::TimeBudgetSpent&) {
        throw;
    } catch (const std::exception& e) {
        escaped = e.what();
    } catch (...) {
        escaped = "an exception of unknown type";
    }
    PanelLog(L"main window: " + CString(wince::FromUtf8(escaped).c_str()) +
             L" escaped the message loop; the printer reboots");
    if (::IsWindow(m_hWnd)) {
        DestroyWindow();
    }
    CEPrinter::RebootPrinter();
    return -1;
}

BOOL KZMainWnd::OnInitDialog()
{
    CEMainWnd::OnInitDialog();
    KZSettings* settings = OrbelSettings();
    // The large font is realized once, before anything draws with it.
    if (CDC* dc = GetDC()) {
        // Selecting the font and putting the previous one back is all that is done; nothing is
        // drawn.
        CFont* previous = dc->SelectObject(&settings->m_fonts[9]);
        dc->SelectObject(previous);
        ReleaseDC(dc);
    }
    CEPrinter::SetMessagingWindow(m_hWnd);
    BackColor(settings->m_crMainWndBack);
    m_fader.Create(KZBackgroundFader::IDD, this);
    // A negative timeout means none is set, so the settings' value applies; a timeout already set
    // is kept.
    if (GetSleepTimeout() < 0) {
        SetSleepTimeout(settings->m_nSleepTimeout);
    }
    return TRUE;
}

void KZMainWnd::OnDestroy()
{
    StopPrintServer(true);
    CEMainWnd::OnDestroy();
}

// Empty so that Enter and Escape do not end the main dialog, as the MFC defaults would.
void KZMainWnd::OnOK() {}

void KZMainWnd::OnCancel() {}

void KZMainWnd::DoDataExchange(CDataExchange* dx)
{
    CEMainWnd::DoDataExchange(dx);
}

void KZMainWnd::UpdateControls(bool) {}

LRESULT KZMainWnd::OnPrinterMessage(WPARAM code, LPARAM)
{
    return ProcessPrinterMessage(static_cast<COrbelPrinter::AppMessage_t>(code)) ? TRUE : FALSE;
}

bool KZMainWnd::ProcessPrinterMessage(COrbelPrinter::AppMessage_t code)
{
    // Any other code returns false, which the message handler returns as FALSE.
    if (code != devices::SupplyChanged) {
        return false;
    }
    DoSupplyChange(false, false, 0, 0, 0, 0, true);
    return true;
}

void KZMainWnd::Enabled(bool enable)
{
    if (!enable) {
        // The fader shows at the first disable and hides, with a refresh of the controls, only
        // when the last one is undone; an enable with no disable outstanding only reaches the
        // base.
        if (m_nDisableCount < 1) {
            m_fader.Visible(true);
        }
        ++m_nDisableCount;
    }
    CEMainWnd::Enabled(enable);
    if (enable && m_nDisableCount > 0 && --m_nDisableCount == 0) {
        m_fader.Visible(false);
        UpdateControls(true);
    }
}

bool KZMainWnd::Enabled() const
{
    // Reports disabled while any disable is outstanding, whatever the base says.
    return m_nDisableCount < 1 && CEMainWnd::Enabled();
}

void KZMainWnd::StopPrintServer(bool deleteServer)
{
    // The server is stopped only once per start. With deleteServer the object is also deleted and
    // its pointer cleared, so repeated calls do nothing more.
    if (m_bPrintServerStarted) {
        m_bPrintServerStarted = false;
        if (m_pPrintServer) {
            m_pPrintServer->StopServer();
        }
    }
    if (deleteServer && m_pPrintServer) {
        delete m_pPrintServer;
        m_pPrintServer = nullptr;
    }
}

void KZMainWnd::SuspendPrintServer()
{
    if (m_pPrintServer) {
        m_pPrintServer->SuspendServer();
    }
}

void KZMainWnd::ResumePrintServer()
{
    if (m_pPrintServer) {
        m_pPrintServer->ResumeServer();
    }
}

void KZMainWnd::HandlePreRotatedObject(int) {}

void KZMainWnd::SetRTC(tm& time)
{
    CEPrinter::SetRTC(time);
}

void KZMainWnd::HandlePrintJobInterruption() {}

void KZMainWnd::HandlePeripheralCancel() {}

bool KZMainWnd::DelayUpdates()
{
    return false;
}

void KZMainWnd::DelayUpdates(bool) {}

bool KZMainWnd::LabelHasData()
{
    ESControl* control = GetESControl();
    YInterface* core = control ? control->GetYInterface() : nullptr;
    // False when there is no control or interface; otherwise true once the label has at least one
    // object.
    return core && core->GetLabelObjectCount() >= 1;
}

void KZMainWnd::ReloadAccelerators() {}

void KZMainWnd::CurrentObjectColor(COLORREF color)
{
    m_crCurrentObject = color;
}

bool KZMainWnd::DirExists(const CString& path)
{
    return Bedrocktem::DirExists(path);
}

bool KZMainWnd::FileExists(const CString& path)
{
    return Bedrocktem::FileExists(path);
}

void KZMainWnd::SaveDocTypeFilePath(const CString& path)
{
    m_pRegObj->SetRegistryString(L"APPLaunch", L"DocTypeFilePath", path);
}

void KZMainWnd::SetMainWndForFirmware()
{
    CEPrinter::SetMessagingWindow(m_hWnd);
    CEPrinter::SetMessagingWindow(nullptr);
}

void KZMainWnd::ClearMainWndForFirmware()
{
    // Clears the window that printer messages are sent to.
    CEPrinter::SetMessagingWindow(nullptr);
}
