/*
 * Runs the USB test in a message box, showing instructions until Return arms it and then reporting
 * each port arrival or removal under the instructions. When the port named LPT1: is attached and
 * the test file exists, the key-hint bar switches to print mode and Return copies the file to the
 * port. m_nState, m_bPortAttached and m_bFilePresent carry this state between key and device
 * events. Keys other than Return go to CMsgBox.
 */
#include "UsbTestDlg.h"

#include "CTovraMenuScrollingWnd.h"

#include "mfc/Dbt.h"
#include "wince/Files.h"

#include <vector>

IMPLEMENT_DYNAMIC(UsbTestDlg, CMsgBox)

BEGIN_MESSAGE_MAP(UsbTestDlg, CMsgBox)
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

namespace {

constexpr const wchar_t* kInstructions =
    L"Insert a USB cable from the Upper Host port to the function port.  Repeat using lower host port.";
constexpr const wchar_t* kPortName = L"LPT1:";
constexpr const wchar_t* kTestFile = L"\\Storage Card\\UsbTestPrint.prn";

// The bar's modes: the instructions, a print on Return, only the way out.
constexpr int kModeInstructions = 2;
constexpr int kModePrint = 4;
constexpr int kModeExitOnly = 7;

HANDLE OpenForReading(const CString& path)
{
    return CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

UsbTestDlg::UsbTestDlg(CWnd* parent) : CMsgBox(parent, kInstructions, L"USB Test") {}

BOOL UsbTestDlg::OnInitDialog()
{
    CMsgBox::OnInitDialog();
    m_pBar->SetHintMode(kModeInstructions);
    m_strTestFile = kTestFile;
    // Device events are ignored until the first Return arms the test.
    m_nState = SHOWING_INSTRUCTIONS;
    return TRUE;
}

void UsbTestDlg::OnMsgKey()
{
    if (m_nLastKey != VK_RETURN) {
        CMsgBox::OnMsgKey();
        return;
    }
    if (m_nState == SHOWING_INSTRUCTIONS) {
        m_nState = ARMED;
        m_pBar->SetHintMode(kModeExitOnly);
    } else if (m_bPortAttached && m_bFilePresent) {
        CopyToPort();
    }
}

BOOL UsbTestDlg::OnDeviceChange(UINT event, DWORD_PTR data)
{
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    // Every path returns TRUE; only port-type arrivals and completed removals while armed are
    // acted on.
    if (m_nState != ARMED || !header || header->dbch_devicetype != DBT_DEVTYP_PORT ||
        (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE)) {
        return TRUE;
    }
    const auto* port = reinterpret_cast<const DEV_BROADCAST_PORT*>(data);
    const bool arrived = event == DBT_DEVICEARRIVAL;
    CString line;
    // The name is an argument, never the format.
    line.Format(arrived ? L"%s attached" : L"%s removed", static_cast<const wchar_t*>(port->dbcp_name));
    ShowPortLine(line);
    // Other ports are shown but never change readiness.
    if (CString(port->dbcp_name) == kPortName) {
        m_bPortAttached = arrived;
        CheckReady();
    }
    return TRUE;
}

void UsbTestDlg::CheckReady()
{
    // The file is opened only to test that it exists, and is closed at once.
    const HANDLE file = OpenForReading(m_strTestFile);
    m_bFilePresent = file != INVALID_HANDLE_VALUE;
    if (m_bFilePresent) {
        CloseHandle(file);
    }
    if (m_bFilePresent && m_bPortAttached) {
        m_pBar->SetHintMode(kModePrint);
    } else {
        m_pBar->SetHintMode(kModeExitOnly);
    }
}

void UsbTestDlg::ShowPortLine(const CString& line)
{
    // The text is rebuilt from the instructions each time, so only the latest port line shows.
    SetText(CString(kInstructions) + L"\n\n" + line);
    // The new line is the last: scroll to it.
    if (HasScrollBar()) {
        // For example, content 120 and visible 40 give offset 80, which puts the last line at the
        // bottom.
        m_nOffset = m_nContentHeight - m_nVisibleHeight;
    }
}

void UsbTestDlg::CopyToPort()
{
    const HANDLE file = OpenForReading(m_strTestFile);
    const HANDLE port = CreateFile(kPortName, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    m_bFilePresent = file != INVALID_HANDLE_VALUE;
    m_bPortAttached = port != INVALID_HANDLE_VALUE;
    if (m_bFilePresent && m_bPortAttached) {
        std::vector<char> block(COPY_BLOCK_SIZE);
        DWORD read = 0;
        // Stops at end of file (zero bytes read), on a read error, or after a failed or short
        // write; the flags are refreshed from these opens.
        while (ReadFile(file, block.data(), COPY_BLOCK_SIZE, &read, nullptr) && read > 0) {
            DWORD written = 0;
            if (!WriteFile(port, block.data(), read, &written, nullptr) || written != read) {
                break;
            }
        }
    }
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    if (port != INVALID_HANDLE_VALUE) {
        CloseHandle(port);
    }
}
