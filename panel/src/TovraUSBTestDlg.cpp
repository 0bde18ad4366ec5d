/*
 * A pop-up that waits for a USB port to be attached or removed and writes each event's port name
 * into its status control. The dialog starts a 250 ms timer when it opens, but OnTimer drops that
 * timer's ticks and passes only other timers on to CEPopup. PreTranslateMessage lets key presses
 * through untouched, so they reach OnKeyDown: Return closes with IDOK, while Left or Alt closes
 * with IDCANCEL. SetPassword and StopTimer first check that their window still exists.
 */
#include "TovraUSBTestDlg.h"

#include "TovraControlsResources.h"
#include "TovraSupport.h"
#include "mfc/CDataExchange.h"
#include "mfc/Dbt.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(TovraUSBTestDlg, CEPopup)

BEGIN_MESSAGE_MAP(TovraUSBTestDlg, CEPopup)
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_TIMER()
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 250;

} // namespace

TovraUSBTestDlg::TovraUSBTestDlg(CWnd* parent) : CEPopup(IDD_USB_TEST, parent) {}

void TovraUSBTestDlg::DoDataExchange(CDataExchange* dx)
{
    CEPopup::DoDataExchange(dx);
    DDX_Text(dx, IDC_DIALOG_TITLE, m_strTitle);
    DDX_Control(dx, IDC_USB_STATUS, m_Status);
}

BOOL TovraUSBTestDlg::OnInitDialog()
{
    CEPopup::OnInitDialog();
    // The timer starts before the status text is set, so the count is 0 from the first tick.
    StartTimer();
    SetWindowPos(nullptr, -1, -1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Invalidate(TRUE);
    InvokeControlHandler(0);
    SetFocus();
    if (TovraSupport::createTovraFont(&m_font, nullptr)) {
        m_Status.SetFont(&m_font);
    }
    m_Status.SetWindowText(L"Connect USB device\r\n");
    // FALSE tells the framework that focus was already set by SetFocus above.
    return FALSE;
}

void TovraUSBTestDlg::SetPassword(CString text)
{
    if (::IsWindow(m_Status.m_hWnd)) {
        m_Status.SetWindowText(text);
    }
}

void TovraUSBTestDlg::StartTimer()
{
    m_nTickCount = 0;
    m_nTimerID = SetTimer(kTickTimer, kTickMs, nullptr);
}

void TovraUSBTestDlg::StopTimer()
{
    // KillTimer is only called while the window exists; the fields are reset in either case.
    if (m_nTimerID != 0 && ::IsWindow(m_hWnd)) {
        KillTimer(m_nTimerID);
    }
    m_nTimerID = 0;
    m_nTickCount = 0;
}

void TovraUSBTestDlg::OnTimer(UINT_PTR id)
{
    // Ticks of the dialog's own timer are dropped, so they do nothing.
    if (id != kTickTimer) {
        CEPopup::OnTimer(id);
    }
}

// A port's name is shown as it came, never read as a format.
BOOL TovraUSBTestDlg::OnDeviceChange(UINT event, DWORD_PTR data)
{
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    // Other device types, and events other than arrival or complete removal, are ignored, but TRUE
    // is still returned.
    if (!header || header->dbch_devicetype != DBT_DEVTYP_PORT ||
        (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE)) {
        return TRUE;
    }
    const auto* port = reinterpret_cast<const DEV_BROADCAST_PORT*>(data);
    // The name is read up to its first zero, and never past MAX_PATH characters.
    const CString name(port->dbcp_name, static_cast<int>(wcsnlen(port->dbcp_name, MAX_PATH)));
    CString status;
    status.Format(event == DBT_DEVICEARRIVAL ? L"%s attached" : L"%s removed", name.GetString());
    m_Status.SetWindowText(status);
    return TRUE;
}

// Keys go to the dialog as they are, not to moves between controls.
BOOL TovraUSBTestDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        return FALSE;
    }
    return CEPopup::PreTranslateMessage(msg);
}

void TovraUSBTestDlg::OnKeyDown(UINT key, UINT repeats, UINT flags)
{
    // Every other key is ignored, and the dialog stays open.
    if (key == VK_RETURN) {
        EndDialog(IDOK);
    } else if (key == VK_LEFT) {
        EndDialog(IDCANCEL);
    }
}

void TovraUSBTestDlg::OnSysKeyDown(UINT key, UINT repeats, UINT flags)
{
    // Alt cancels, like Left in OnKeyDown; any other system key goes on to CEPopup.
    if (key == VK_MENU) {
        EndDialog(IDCANCEL);
        return;
    }
    CEPopup::OnSysKeyDown(key, repeats, flags);
}
