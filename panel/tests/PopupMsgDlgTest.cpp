// The pop-up message on the headless LCD: modal and modeless, its time, its
// lines, a closed pop-up that takes a new text, and its one owner.
#include "CTovraPopupMsgDlg.h"
#include "PanelUiTest.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

class PopupMsgDlg : public PanelUiTest {};

TEST_F(PopupMsgDlg, AModalPopupEndsWithCancelOnTheNinthTick)
{
    // A null parent and no third argument: this pop-up runs through DoModal, unlike the modeless
    // ones created with true.
    CTovraPopupMsgDlg popup(nullptr, L"Fonts imported.");
    const auto start = Clock().Monotonic();
    // The check runs at 2125 ms, before the 2250 ms end, while the text is still on the LCD.
    ThenWait(milliseconds(2125));
    Then([&] { EXPECT_TRUE(Shows(L"Fonts imported.")) << Screen(); });
    EXPECT_EQ(popup.DoModal(), IDCANCEL);
    // With no key pressed, the dialog ends itself after 2250 ms of test clock.
    EXPECT_EQ(Clock().Monotonic() - start, milliseconds(2250));
}

TEST_F(PopupMsgDlg, UpdatesKeepAModelessPopupOpenUntilTheyStop)
{
    // true makes it modeless: it opens without DoModal and is held by CTovraPopupMsgDlgOwner.
    CTovraPopupMsgDlgOwner popup = std::make_unique<CTovraPopupMsgDlg>(nullptr, L"Copying", true);
    RunUntilIdle();
    ASSERT_TRUE(popup->isOpen());
    // Five updates two seconds apart keep it open for ten seconds, far past its own 2250 ms.
    for (int i = 1; i <= 5; ++i) {
        Advance(milliseconds(2000));
        ASSERT_TRUE(popup->isOpen()) << "after " << 2 * i << " s";
        popup->updateDialogMessageText(L"Copying " + CString(std::to_wstring(i)));
    }
    RunUntilIdle();
    EXPECT_TRUE(Shows(L"Copying 5")) << Screen();
    // After the last update it closes exactly 2250 ms later, still open at 2249 ms, so each update
    // restarts the full time.
    Advance(milliseconds(2249));
    EXPECT_TRUE(popup->isOpen());
    Advance(milliseconds(1));
    EXPECT_FALSE(popup->isOpen());
}

TEST_F(PopupMsgDlg, FiveLinesShowThree)
{
    CTovraPopupMsgDlg popup(nullptr, L"One\r\nTwo\r\nThree\r\nFour\r\nFive");
    Then([&] {
        // All five lines are kept while only the first three are drawn.
        EXPECT_EQ(popup.getMessageLines().size(), 5u);
        EXPECT_TRUE(Shows(L"One") && Shows(L"Two") && Shows(L"Three")) << Screen();
        EXPECT_FALSE(Shows(L"Four") || Shows(L"Five"));
    });
    EXPECT_EQ(popup.DoModal(), IDCANCEL);
}

TEST_F(PopupMsgDlg, AnEmptyPopupClosesOnTime)
{
    // An empty text, which wraps to no lines, still times out at 2250 ms.
    CTovraPopupMsgDlg popup(nullptr, L"");
    const auto start = Clock().Monotonic();
    EXPECT_EQ(popup.DoModal(), IDCANCEL);
    EXPECT_EQ(Clock().Monotonic() - start, milliseconds(2250));
}

// A window that counts its paints: the closed pop-up must leave it alone.
class Bystander : public CWnd {
public:
    int m_paints = 0;

protected:
    afx_msg void OnPaint()
    {
        ++m_paints;
        CWnd::OnPaint();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Bystander, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(PopupMsgDlg, AClosedPopupOpensAgainWithItsNewTextAndTouchesNoOtherWindow)
{
    Bystander screen;
    ASSERT_TRUE(screen.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0));
    CTovraPopupMsgDlgOwner popup = std::make_unique<CTovraPopupMsgDlg>(&screen, L"Copying", true);
    Advance(milliseconds(3000));
    ASSERT_FALSE(popup->isOpen());
    RunUntilIdle();
    // Counting starts after the pop-up closed and the screen repainted, so only paints caused by
    // the reopening count.
    screen.m_paints = 0;

    // An update on a closed modeless pop-up opens it again with the new text.
    popup->updateDialogMessageText(L"Import done.");
    RunUntilIdle();
    EXPECT_TRUE(popup->isOpen());
    EXPECT_TRUE(Shows(L"Import done.")) << Screen();
    EXPECT_EQ(screen.m_paints, 0);
    Advance(milliseconds(2250));
    EXPECT_FALSE(popup->isOpen());
    EXPECT_GT(screen.m_paints, 0) << "the screen below shows again";
}

TEST_F(PopupMsgDlg, ItsOwnerDeletesItOpenOrClosed)
{
    // The owner must delete the pop-up whether it is still open or already cancelled.
    CTovraPopupMsgDlgOwner open = std::make_unique<CTovraPopupMsgDlg>(nullptr, L"Open", true);
    CTovraPopupMsgDlgOwner closed = std::make_unique<CTovraPopupMsgDlg>(nullptr, L"Closed", true);
    RunUntilIdle();
    closed->OnCancel();
    EXPECT_FALSE(closed->isOpen());
    closed.reset();
    const HWND window = open->GetSafeHwnd();
    open.reset();
    EXPECT_FALSE(::IsWindow(window));
    // Runs past the 2250 ms time, so a timer left by either deleted pop-up would fire now.
    Advance(milliseconds(3000)); // no timer of a deleted pop-up comes
}

} // namespace
