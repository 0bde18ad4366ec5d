// The UI harness drives modal dialogs from queued steps, reads their texts
// and fails a dialog that never closes instead of hanging.
#include "testkit/UiTest.h"

#include "bedrock/CEPrinter.h"
#include "mfc/CDialog.h"
#include "mfc/ResourceModule.h"
#include "wince/Time.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// These ids tie the template below to the dialogs, and its two text controls to the checks that
// read them.
constexpr UINT kMessageDialog = 7100;
constexpr int kTitleId = 7101;
constexpr int kTextId = 7102;

// The text control sits at y 14, under the title at the default y, so after paging the test can
// expect the text's top to lie below the title's.
const mfc::DialogTemplate kDialogs[] = {
    {.id = kMessageDialog,
     .style = WS_POPUP | WS_BORDER | WS_VISIBLE,
     .cx = 90,
     .cy = 40,
     .controls = {{.className = L"STATIC", .id = kTitleId, .text = L"Media out", .cx = 88, .cy = 10},
                  {.className = L"STATIC", .id = kTextId, .text = L"Load media", .y = 14, .cx = 88, .cy = 10}}},
};
const mfc::ResourceModule kResources{{.dialogs = kDialogs}};

// Answers Return with IDOK and Left with IDCANCEL, pages with Down, and ends
// with the code of a printer message; it may blink on a timer.
class MessageDialog : public CDialog {
public:
    // A blinkMs of zero sets no timer, so the dialog never ticks on its own.
    explicit MessageDialog(UINT blinkMs = 0) : CDialog(kMessageDialog), m_blinkMs(blinkMs) {}
    int m_blinks = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Timer 1 fires every m_blinkMs of clock time, and each WM_TIMER adds one to m_blinks in
        // WindowProc.
        if (m_blinkMs) SetTimer(1, m_blinkMs, nullptr);
        // Printer messages are sent to this window, which is how SetCondition can end the running
        // dialog.
        CEPrinter::SetMessagingWindow(m_hWnd);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Every key-down is swallowed by returning TRUE, so keys other than these three do nothing
        // at all.
        if (msg->message != WM_KEYDOWN) return CDialog::PreTranslateMessage(msg);
        if (msg->wParam == VK_RETURN) EndDialog(IDOK);
        if (msg->wParam == VK_LEFT) EndDialog(IDCANCEL);
        if (msg->wParam == VK_DOWN) SetDlgItemText(kTextId, L"Page 2");
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER) ++m_blinks;
        // The message's wParam becomes the DoModal result: SetCondition(53, true) ends the dialog
        // with 53.
        if (message == bedrock::kPrinterMessage) EndDialog(static_cast<int>(wParam));
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    UINT m_blinkMs;
};

class Harness : public testkit::UiTest {};

TEST_F(Harness, QueuedKeysAnswerAModalDialogWhileStepsReadItsTexts)
{
    MessageDialog dialog;
    // Queued steps run in order inside the modal loop that DoModal starts, so the first reads the
    // untouched dialog and the second sees paging.
    Then([&] {
        EXPECT_TRUE(Shows(L"Media out")) << Screen();
        EXPECT_EQ(TextLines(), (std::vector<std::string>{"Media out", "Load media"}));
    });
    ThenPress(VK_DOWN);
    Then([&] {
        EXPECT_TRUE(Shows(L"Page 2")) << Screen();
        // The old text was replaced in the same control, and it must not still count as on screen.
        EXPECT_FALSE(Shows(L"Load media")) << "the text painted over is still read: " << Screen();
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1].window, dialog.GetDlgItem(kTextId)->m_hWnd);
        EXPECT_GT(texts[1].place.top, texts[0].place.top);
    });
    ThenPress(VK_RETURN);
    // The steps run only here, so StepsDone can hold only after DoModal returns.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(StepsDone());
}

TEST_F(Harness, WaitsPassVirtualTimeWhileTheDialogRuns)
{
    MessageDialog dialog(500);
    // The wait passes on the virtual clock, so a 500 ms timer ticks 5000 / 500 = 10 times before
    // Left cancels.
    ThenWait(5s);
    ThenPress(VK_LEFT);
    const auto before = Clock().Monotonic();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Clock().Monotonic() - before, 5000ms);
    EXPECT_EQ(dialog.m_blinks, 10);
}

TEST_F(Harness, APrinterConditionReachesTheRunningDialog)
{
    MessageDialog dialog;
    Then([this] { SetCondition(53, true); });
    EXPECT_EQ(dialog.DoModal(), 53);
}

TEST_F(Harness, ADialogThatNeverClosesFailsOnItsTimeBudget)
{
    MessageDialog dialog(500);
    // Nothing closes this dialog, so it runs until the budget is spent: 10 min / 500 ms gives 1200
    // ticks, and the check allows 1199.
    SetTimeBudget(10min);
    const auto before = Clock().Monotonic();
    EXPECT_THROW(dialog.DoModal(), wince::TimeBudgetSpent);
    EXPECT_LE(Clock().Monotonic() - before, 10min);
    EXPECT_GE(dialog.m_blinks, 1199);
}

TEST_F(Harness, ADialogWaitingForNothingStallsWithTheDeviceWatchRegistered)
{
    // The printer object watches the device folder (UiTest made it): still
    // nothing can happen on the manual clock.
    ASSERT_NE(GetCEPrinter(), nullptr);
    MessageDialog dialog;
    // Paging changes text but closes nothing, and with no timer and no steps left the loop has
    // nothing to wait for.
    ThenPress(VK_DOWN);
    EXPECT_THROW(dialog.DoModal(), mfc::LoopStalled);
    EXPECT_TRUE(StepsDone());
}

TEST_F(Harness, ALoopThatPostsToItselfForEverSpins)
{
    struct Echo : CDialog {
        Echo() : CDialog(kMessageDialog) {}
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // Each WM_APP posts another, so the queue never empties and the loop never goes idle.
            if (message == WM_APP || message == WM_INITDIALOG) PostMessage(WM_APP);
            return CDialog::WindowProc(message, wParam, lParam);
        }
    } echo;
    EXPECT_THROW(echo.DoModal(), mfc::LoopSpinning);
}

TEST_F(Harness, RunStepsRunsEveryStepAndItsWaits)
{
    int ran = 0;
    Then([&] { ++ran; });
    ThenWait(2s);
    Then([&] { ++ran; });
    // With no dialog running, RunSteps works through the queue itself, including the 2 s wait, so
    // the clock goes from zero to 2000 ms.
    RunSteps();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(Clock().Monotonic(), 2000ms);
}

} // namespace
