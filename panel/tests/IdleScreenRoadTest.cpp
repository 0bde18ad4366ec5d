// The status screen on the headless LCD, driven as the main window drives
// it: a job from the USB drive from ready to ready, then a USB print whose
// ring turns, a message dialog over it, and the print cancelled.
#include "CTovraErrMessageDlg.h"
#include "StatusScreenTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using W = TovraIdleWnd;
using std::chrono::milliseconds;

// The main window's share: the supplies' figures and the job's steps
// handed to the screen.
class StatusScreenRoad : public StatusScreenTest {
protected:
    void SetUp() override
    {
        StatusScreenTest::SetUp();
        m_screen = MakeScreen();
        m_screen->UpdateGauges(1000, 500, 2000, 1500, L"2x1 Labels", L"Wax Ribbon");
    }
    void TearDown() override
    {
        m_screen.reset();
        StatusScreenTest::TearDown();
    }

    // A step of the job, then the LCD as it shows.
    void Enter(int state)
    {
        m_screen->SetState(state);
        RunUntilIdle();
    }

    std::unique_ptr<W> m_screen;
};

TEST_F(StatusScreenRoad, AJobFromTheUsbDriveFromReadyToReady)
{
    RunUntilIdle();
    EXPECT_TRUE(Shows(L"Ready") && Shows(L"2x1 Labels") && Shows(L"Wax Ribbon")) << Screen();
    EXPECT_TRUE(LcdMatches("status_ready.png"));

    Enter(W::RECEIVING_DATA_STATE);
    EXPECT_TRUE(Shows(L"Receiving Data...") && Shows(L"Press Menu to cancel.")) << Screen();
    EXPECT_TRUE(LcdMatches("status_receiving.png"));

    Enter(W::PARSING_STATE);
    EXPECT_TRUE(Shows(L"Parsing Data...")) << Screen();
    EXPECT_TRUE(LcdMatches("status_parsing.png"));

    m_screen->UpDateComposingDialog(0, 2, 10);
    Enter(W::PRINTING_UPDATE_STATE);
    EXPECT_TRUE(Shows(L"Label 2 of 10")) << Screen();
    EXPECT_TRUE(LcdMatches("status_label_2_of_10.png"));

    Enter(W::READY_STATE);
    EXPECT_TRUE(LcdMatches("status_ready.png"));
}

TEST_F(StatusScreenRoad, AUsbPrintTurnsItsRingUntilItIsCancelled)
{
    Enter(W::PRINTING_USB_STATE);
    EXPECT_TRUE(Drew(L"Printing...")) << Screen();
    Advance(milliseconds(250 * 16 + 250 * 6)); // every dot erased, then six drawn
    EXPECT_TRUE(LcdMatches("status_usb_ring.png"));

    // A printer message over the screen; when it closes, the whole screen
    // shows again, ring and all.
    CTovraErrMessageDlg dialog(m_main.get(), CTovraErrMessageDlg::MSG_DLG_ICON_D, L"Check Printer",
                               L"Engage media wiper arm.");
    Then([&] { EXPECT_TRUE(Shows(L"Engage media")) << Screen(); });
    ThenPress(VK_RETURN);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    RunUntilIdle();
    EXPECT_TRUE(LcdMatches("status_usb_ring.png"));

    Advance(milliseconds(250));
    Enter(W::PRINTING_CANCELLED_STATE);
    EXPECT_TRUE(Drew(L"Printing cancelled.") && Shows(L"Press OK.")) << Screen();
    EXPECT_TRUE(LcdMatches("status_cancelled.png"));
    EXPECT_EQ(Cancels(), 1);
    EXPECT_FALSE(m_screen->isTimerRunning());
}

} // namespace
