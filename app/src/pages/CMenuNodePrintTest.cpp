#include "CMenuNodePrintTest.h"

#include "CTovraErrMessageDlg.h"
#include "MenuPageSupport.h"
#include "MenuingCodes.h"
#include "PanelLog.h"
#include "PrinterDriverCall.h"
#include "TovraSupport.h"

#include "devices/PrinterDriverCodes.h"
#include "mfc/CWinApp.h"
#include "wince/Time.h"

#include <array>

namespace {

constexpr UINT IDS_PRINT_TEST = 2046;
constexpr UINT IDS_PREPARE_PRINTER = 2065;

// The engine prints the pattern slowly, with its test parameter.
constexpr DWORD kTestPrintSpeed = 2000;
constexpr DWORD kTestPrintParameter = 100;
constexpr int kPatternLines = 1200;
constexpr DWORD kLineBufferBytes = 1400;
constexpr DWORD kSettleMs = 5000;

// Each line is runs of 8 clear and 9 set dots; the second half of every 16
// lines starts 8 dots further into the run.
constexpr DWORD kPatternPeriod = 17;
constexpr DWORD kClearDots = 8;
constexpr int kLinesPerShift = 8;

using LineBuffer = std::array<BYTE, kLineBufferBytes>;

// The first bytes of the buffer as raster line `line` of the pattern; dot i
// is bit i % 8 of byte i / 8.
void FillPatternLine(int line, LineBuffer& buffer, DWORD bytes)
{
    const DWORD shift = (line / kLinesPerShift) % 2 == 0 ? 0 : kClearDots;
    for (DWORD b = 0; b < bytes; ++b) {
        BYTE value = 0;
        for (DWORD bit = 0; bit < 8; ++bit) {
            if ((shift + b * 8 + bit) % kPatternPeriod >= kClearDots) {
                value |= static_cast<BYTE>(1u << bit);
            }
        }
        buffer[b] = value;
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CMenuNodePrintTest, CMenuNode)

CMenuNodePrintTest::CMenuNodePrintTest(PRINT_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                       CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodePrintTest::~CMenuNodePrintTest() = default;

// The user readies the printer (either answer goes on), then the main
// window prints the pattern while the printer is ready.
bool CMenuNodePrintTest::execute()
{
    CTovraErrMessageDlg prepare(this, CTovraErrMessageDlg::MSG_DLG_ICON_C,
                                TovraSupport::getLoadStringResource(IDS_PRINT_TEST),
                                TovraSupport::getLoadStringResource(IDS_PREPARE_PRINTER));
    prepare.DoModal();
    if (CWnd* main = AfxGetMainWnd()) {
        main->PostMessage(m_nMenuingMsg, MENUING_PRINT_TEST_LABEL, 0);
    }
    return true;
}

// The answers are not examined: a failing step does not stop the run.
bool CMenuNodePrintTest::DoPrint()
{
    menu_pages::PrinterDriverCall printer;
    if (!printer.IsOpen()) {
        return false;
    }
    printer.Send(IOCTL_PRN_SET_PRINT_SPEED, &kTestPrintSpeed, sizeof kTestPrintSpeed);
    printer.Send(IOCTL_PRN_SET_TEST_PRINT_PARAMETER, &kTestPrintParameter, sizeof kTestPrintParameter);
    printer.Send(IOCTL_PRN_TEST_PRINT_PREPARE);
    printer.Send(IOCTL_PRN_TEST_PRINT_PREPARE2);
    DWORD width = 0;
    printer.Request(IOCTL_PRN_GET_PRINTHEAD_WIDTH, nullptr, 0, width);
    const DWORD bytesPerLine = width / 8;
    if (bytesPerLine > kLineBufferBytes) {
        CString line;
        line.Format(L"Print test: a printhead of %lu dots is wider than a line of %lu bytes; nothing printed",
                    static_cast<unsigned long>(width), static_cast<unsigned long>(kLineBufferBytes));
        PanelLog(line);
    } else {
        LineBuffer buffer{};
        for (int line = 0; line < kPatternLines; ++line) {
            FillPatternLine(line, buffer, bytesPerLine);
            printer.Write(buffer.data(), bytesPerLine);
        }
        printer.Send(IOCTL_PRN_END_TEST_PATTERN);
        Sleep(kSettleMs);
    }
    printer.Send(IOCTL_PRN_TEST_PRINT_CLEANUP);
    printer.Send(IOCTL_PRN_TEST_PRINT_CLEANUP2);
    // Later labels print at the user's speed again, not the pattern's.
    const TovraPrinterProperties* settings = MainPrinterProperties();
    if (settings && settings->m_nPrintSpeed >= 0) {
        const DWORD speed = static_cast<DWORD>(settings->m_nPrintSpeed);
        printer.Send(IOCTL_PRN_SET_PRINT_SPEED, &speed, sizeof speed);
    }
    return false;
}
