// A printer condition from the print engine to the LCD and back, through a
// stand-in for the main window's printer-message handling: media out shows
// its message dialog, Down pages it, and the condition's end closes it.
#include "CTovraErrMessageDlg.h"
#include "CTovraErrMsgHandler.h"
#include "PanelUiTest.h"

#include "devices/PrinterDriverCodes.h"
#include "bedrock/CEPrinter.h"
#include "devices/Devices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using H = CTovraErrMsgHandler;

// What the main window does with a printer message: asks the handler for an
// action, shows the code's message dialog (one at a time) or closes it.
class MessageWindow : public CWnd {
public:
    // The whole 132 by 64 LCD, with no owner, so the message dialogs open over it.
    BOOL CreateFullScreen() { return CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0); }

    H m_handler;
    // Points at the dialog on ShowMessageDialog's stack only while its DoModal runs and is null
    // otherwise; that null check is what drops a second show request.
    CTovraErrMessageDlg* m_pMsgDlg = nullptr;
    // The DoModal result of each dialog shown, in order.
    std::vector<INT_PTR> m_results;

protected:
    // wParam carries the printer's message code; lParam is unused.
    afx_msg LRESULT OnPrinterMessage(WPARAM wParam, LPARAM)
    {
        const auto code = static_cast<COrbelPrinter::AppMessage_t>(wParam);
        switch (m_handler.HandlePrinterMsg(code)) {
        case H::MSG_ACTION_SHOW_DIALOG:
        case H::MSG_ACTION_SHOW_DIALOG_ALT:
        case H::MSG_ACTION_SHOW_INTERRUPTED:
            if (!m_pMsgDlg) {
                ShowMessageDialog(code);
            }
            break;
        case H::MSG_ACTION_CLOSE_DIALOG:
            if (m_pMsgDlg) {
                // This arrives while the dialog's DoModal is still running inside
                // ShowMessageDialog; cancelling ends that modal loop, and the result is recorded
                // there.
                m_pMsgDlg->CancelDialog();
            }
            break;
        default:
            break;
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    void ShowMessageDialog(COrbelPrinter::AppMessage_t code)
    {
        // The code's table element chooses the dialog type; title and message come from the
        // handler by code.
        const auto* element = m_handler.getErrMsgCodeElement(code);
        CTovraErrMessageDlg dialog(this, H::getMsgCodeDlgType(element), m_handler.getMsgTitleStr(code),
                                   m_handler.getMessageStr(code));
        // Set before DoModal so that a close message handled during the modal loop can reach the
        // dialog, and cleared after it, before the local dialog is destroyed.
        m_pMsgDlg = &dialog;
        m_results.push_back(dialog.DoModal());
        m_pMsgDlg = nullptr;
    }
};

BEGIN_MESSAGE_MAP(MessageWindow, CWnd)
    ON_MESSAGE(bedrock::kPrinterMessage, OnPrinterMessage)
END_MESSAGE_MAP()

class PrinterMessageRoad : public PanelUiTest {
protected:
    void TearDown() override
    {
        // Unregisters the window, which the test has already destroyed, so that no later printer
        // message is posted to its handle.
        CEPrinter::SetMessagingWindow(nullptr);
        PanelUiTest::TearDown();
    }
};

TEST_F(PrinterMessageRoad, MediaOutShowsItsMessageUntilTheMediaIsBack)
{
    MessageWindow window;
    ASSERT_TRUE(window.CreateFullScreen());
    // From here on, printer messages go to this window's handle.
    CEPrinter::SetMessagingWindow(window.m_hWnd);

    // The queued steps run in turn while the modal dialog shows, so the checks below see it open.
    Then([&] { SetCondition(devices::SensorMediaOut, true); });
    Then([&] {
        ASSERT_NE(window.m_pMsgDlg, nullptr);
        EXPECT_TRUE(Shows(L"Unable to Print-53")) << Screen();
        EXPECT_TRUE(Shows(L"Media sensor shows")) << Screen();
        EXPECT_TRUE(LcdMatches("media_out.png"));
        // Showing this message also sets the handler's print-job-cancelled flag.
        EXPECT_TRUE(window.m_handler.getPrintJobCancelledFlag());
    });
    ThenPress(VK_DOWN);
    Then([&] {
        EXPECT_EQ(window.m_pMsgDlg->getCurrentPage(), 2);
        EXPECT_FALSE(Shows(L"Media sensor shows")) << Screen();
    });
    Then([&] { SetCondition(devices::SensorMediaOut, false); });
    // Clearing the condition brings the close action; RunSteps and RunUntilIdle let the cancelled
    // DoModal return and its result be recorded.
    RunSteps();
    RunUntilIdle();
    EXPECT_EQ(window.m_results, std::vector<INT_PTR>{IDCANCEL});
    EXPECT_FALSE(Shows(L"Unable to Print-53")) << Screen();
    // The media's return clears the cancelled flag again.
    EXPECT_FALSE(window.m_handler.getPrintJobCancelledFlag());
}

TEST_F(PrinterMessageRoad, TheMessageTextsOfTheTable)
{
    H handler;
    struct {
        UINT code;
        const wchar_t* title;
        const wchar_t* message;
        const wchar_t* details;
    } const cases[] = {
        {9600, L"File Error", L"Files not found. See User's Manual for details.", L"Msg # 9600 FileNotFound\n"},
        {9640, L"Label Mismatch", L"Label does not match installed media size. ", L"Msg # 9640 MediaSizeMismatch\n"},
        {3, L"Msg # 3", L"Msg # 3", L"Msg # 3 PrintingDone\n"},
        {77, L"Msg # 77", L"Msg # 77", L"Msg # 77 unknown\n"},
        {1028, L"Printer Info-1028", L"Media can not be cut, cutter is disabled. See User's Manual for details.",
         L"Msg # 1028 UncuttableMediaNotification\n"},
    };
    // Codes 9600, 9640 and 1028 give their own title and message; 3 has no text and 77 no entry,
    // so both fall back to "Msg # n", and each details string ends in the code's name or
    // "unknown".
    for (const auto& c : cases) {
        const auto code = static_cast<COrbelPrinter::AppMessage_t>(c.code);
        EXPECT_EQ(handler.getMsgTitleStr(code), CString(c.title)) << c.code;
        EXPECT_EQ(handler.getMessageStr(code), CString(c.message)) << c.code;
        EXPECT_EQ(handler.getMsgDetailsStr(code), CString(c.details)) << c.code;
    }
    // Through its element, an entry without a title gives an empty string, not the "Msg # 3" that
    // the code overload returns.
    EXPECT_EQ(handler.getMsgTitleStr(handler.getErrMsgCodeElement(devices::PrintingDone)), CString());
}

TEST_F(PrinterMessageRoad, CodeFifteensTextFollowsTheCutterOption)
{
    // Appended to every variant of code 15's message.
    const wchar_t* details = L" See Quick Start Guide for details.";
    struct {
        DWORD options;
        bool requestFails;
        CString message;
    } const cases[] = {
        {INSTALLED_OPTION_CUTTER, false,
         CString(L"Printer not ready.\r\n\r\n\r\nClose and latch ribbon cover, or move cutter to operational position.") +
             details},
        {0, false, CString(L"Printer not ready. Close and latch ribbon cover.") + details},
        {INSTALLED_OPTION_CUTTER, true, CString(L"Printer not ready. Close and latch ribbon cover.") + details},
    };
    // Only an installed cutter that the engine reports gives the long text with breaks; without
    // the option, or when the installed-options request fails, the short text is used.
    for (const auto& c : cases) {
        devices::Printer().UpdateState([&](devices::EngineState& state) { state.installedOptions = c.options; });
        if (c.requestFails) {
            devices::Printer().FailControlCode(IOCTL_PRN_GET_INSTALLED_OPTIONS);
        }
        // A new handler for each case, built after the engine state and any failure are set.
        H handler;
        EXPECT_EQ(handler.getMessageStr(devices::SwitchDoorOpenBeforePrinting), c.message);
        EXPECT_EQ(handler.getMsgTitleStr(devices::SwitchDoorOpenBeforePrinting), CString(L"Unable to Print-15"));
        // The failure is cleared so that the next case's request succeeds.
        devices::Printer().ClearFailures();
    }
}

} // namespace
