/*
 * Tests the gadgetry controls as children of a host dialog, which each fixture creates from the
 * test resources after setting an 800x480 application resolution. The label tests cover setter
 * bounds and clamping, repaint requests, and text placement, read back from the text journal. The
 * radio and check box tests cover group checking, clicks and the space key, and the down colours
 * read from screen pixels. Further tests cover handlers kept by the dialog, the flushing of a
 * message range, and string sorting.
 */
#include "GadgetryResources.h"

#include "bedrock/CEResizer.h"
#include "gadgetry/CEDialog.h"
#include "gadgetry/CEStatic.h"
#include "gadgetry/CEThreeStateButton.h"
#include "gadgetry/CSortStringArray.h"
#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "mfc/TextJournal.h"
#include "mfc/WinUser.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Bounds are logical against 800x480 and scaled to the host's actual size.
        CEResizer::AppResolution(800, 480);
        ASSERT_TRUE(m_host.Create(kHostDialog));
    }
    bool NeedsPaint(CWnd& wnd)
    {
        CRect update;
        // A nonzero update rect means a repaint is still pending, which is what a setter's Repaint
        // leaves.
        return wnd.GetUpdateRect(&update) != FALSE;
    }

    mfc::ManualTimeScope m_time;
    CEDialog m_host{kHostDialog};
};

TEST_F(Controls, SettersRepaintAndBoundsAreLogical)
{
    CEStatic label;
    // Stored on the control while it has no window yet.
    label.Enabled(false); // before there is a window: kept
    EXPECT_FALSE(label.Enabled());
    label.Enabled(true);
    ASSERT_TRUE(label.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_host, 5));
    label.Bounds(CRect(0, 0, 400, 240));
    CRect actual;
    label.GetWindowRect(&actual);
    m_host.ScreenToClient(&actual);
    // The host is 132x64 actual, so 400x240 logical becomes 400*132/800 = 66 by 240*64/480 = 32.
    EXPECT_EQ(actual, CRect(0, 0, 66, 32));
    EXPECT_EQ(label.Bounds(), CRect(0, 0, 400, 240));
    label.Size(CSize(800, 480));
    EXPECT_EQ(label.Size(), CSize(800, 480));

    // Runs pending paints first, so NeedsPaint then sees only the repaint from ForeColor.
    mfc::RunUntilIdle();
    label.ForeColor(RGB(1, 2, 3));
    EXPECT_TRUE(NeedsPaint(label)) << "a setter did not repaint";
    mfc::RunUntilIdle();
    label.Text(static_cast<int>(kReadyString));
    EXPECT_EQ(label.Text(), L"Ready");
    label.Enabled(false);
    EXPECT_FALSE(label.IsWindowEnabled());
    label.Visible(false);
    EXPECT_FALSE(label.Visible());

    // Opacity is clamped to 255 and darkening to 0.
    label.Opacity(300);
    label.BackgroundDarkening(-2);
    EXPECT_EQ(label.Opacity(), 255);
    EXPECT_EQ(label.BackgroundDarkening(), 0);
    // The plain and GIF background images exclude each other: setting one resets the other to -1.
    label.BackgroundImage(7);
    EXPECT_EQ(label.BackgroundImageGIF(), -1);
    label.BackgroundImageGIF(7);
    EXPECT_EQ(label.BackgroundImage(), -1);
    EXPECT_EQ(label.BackgroundImageGIF(), 7);
}

TEST_F(Controls, RadioButtonsOfAGroupHaveOneChecked)
{
    CEThreeStateRadioButton buttons[4];
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(buttons[i].Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 10 * i, 20, 10 * i + 10),
                                      &m_host, static_cast<UINT>(10 + i)));
        // Buttons 0 to 2 form group 1 and button 3 forms group 2, so group 1's changes must leave
        // button 3 alone.
        buttons[i].GroupID(i < 3 ? 1 : 2);
        buttons[i].UserValue(100 + i);
    }
    buttons[3].Checked(true);
    EXPECT_TRUE(buttons[0].CheckUserValue(101));
    EXPECT_EQ(buttons[2].GetCheckedButton(), &buttons[1]);
    EXPECT_TRUE(buttons[3].Checked()) << "another group's button changed";
    EXPECT_FALSE(buttons[0].CheckUserValue(999));
    EXPECT_EQ(buttons[0].GetCheckedButton(), nullptr);

    // The first click checks the button, the second keeps it checked, and once AllowDeselect is
    // set a click clears it.
    buttons[2].Click();
    EXPECT_EQ(buttons[0].GetCheckedButton(), &buttons[2]);
    buttons[2].Click();
    EXPECT_TRUE(buttons[2].Checked()) << "a checked radio button let go without AllowDeselect";
    buttons[2].AllowDeselect(true);
    buttons[2].Click();
    EXPECT_FALSE(buttons[2].Checked());

    CEThreeStateCheckboxButton box;
    ASSERT_TRUE(box.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(30, 0, 50, 10), &m_host, 20));
    box.SetFocus();
    // The space is released on the focused box, which goes through OnKeyUp and Click.
    mfc::PostKeyPress(VK_SPACE);
    mfc::RunUntilIdle();
    EXPECT_TRUE(box.Checked());
}

// Checked, a radio button shows as the chosen one in its down colours,
// without the shift of its text that a press gives.
TEST_F(Controls, ACheckedRadioButtonDrawsInItsDownColours)
{
    CEThreeStateRadioButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 20, 40, 30), &m_host, 21));
    button.BackColorNormal(RGB(255, 255, 255));
    button.BackColorDown(RGB(0, 0, 0));
    button.NumpixelsToShiftTextOnDown(2);
    mfc::RunUntilIdle();
    // The point lies inside the button at (0,20)-(40,30); an unset pixel is the white normal
    // colour.
    EXPECT_FALSE(mfc::Screen().GetPixel(1, 21)) << "white before it is checked";

    button.Checked(true);
    EXPECT_EQ(button.BackColor(), RGB(0, 0, 0));
    mfc::RunUntilIdle();
    EXPECT_TRUE(mfc::Screen().GetPixel(1, 21));
    // A point near the opposite corner shows the whole background filled.
    EXPECT_TRUE(mfc::Screen().GetPixel(38, 28));

    button.Checked(false);
    EXPECT_EQ(button.BackColor(), RGB(255, 255, 255));
    mfc::RunUntilIdle();
    EXPECT_FALSE(mfc::Screen().GetPixel(1, 21));
}

// A label draws as a Windows static of its style until it is given an
// alignment: at the top, across as the style says.
TEST_F(Controls, ALabelPlacesItsTextByItsStyleUntilGivenAnAlignment)
{
    enum Across { LEFT, CENTRE, RIGHT };
    struct Case {
        DWORD style;
        std::optional<int> alignment;
        Across across;
        bool middle; // else at the top
    };
    const Case cases[] = {
        {SS_LEFT, std::nullopt, LEFT, false},
        {SS_CENTER, std::nullopt, CENTRE, false},
        {SS_RIGHT, std::nullopt, RIGHT, false},
        {SS_LEFT | SS_CENTERIMAGE, std::nullopt, LEFT, true},
        {SS_CENTER, CEControl::Align_Left, LEFT, true},
    };
    constexpr int kWidth = 60, kHeight = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        mfc::TextJournal journal;
        CEStatic label;
        ASSERT_TRUE(label.Create(L"Ready", WS_CHILD | WS_VISIBLE | c.style, CRect(0, 0, kWidth, kHeight), &m_host, 5));
        if (c.alignment) {
            label.TextAlignment(*c.alignment);
        }
        mfc::RunUntilIdle();
        // Each label is drawn once, so the journal holds exactly one shown text.
        ASSERT_EQ(journal.Shown().size(), 1u);
        const CRect cell = journal.Shown()[0].place;
        // Indexed by Across: with a text 30 wide, LEFT gives 0, CENTRE 15 and RIGHT 30.
        const int left[] = {0, (kWidth - cell.Width()) / 2, kWidth - cell.Width()};
        EXPECT_EQ(cell.left, left[c.across]);
        // Vertically centred text starts at (14 - height) / 2.
        EXPECT_EQ(cell.top, c.middle ? (kHeight - cell.Height()) / 2 : 0);
        label.DestroyWindow();
    }
}

struct HandlerCall {
    CEControl* control = nullptr;
    int code = -1;
};

// The user pointer carries the HandlerCall that records the last call.
void Record(CEControl* control, int code, void* user)
{
    *static_cast<HandlerCall*>(user) = HandlerCall{control, code};
}

TEST_F(Controls, AControlRunsTheHandlerItsDialogKeepsForIt)
{
    CEStatic label;
    ASSERT_TRUE(label.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_host, 5));
    HandlerCall call;
    // With no handler registered by the dialog, nothing is called and code stays -1.
    label.InvokeControlHandler(3);
    EXPECT_EQ(call.code, -1);
    m_host.ControlHandler(&label, Record, &call);
    label.InvokeControlHandler(3);
    EXPECT_EQ(call.control, &label);
    EXPECT_EQ(call.code, 3);
}

TEST(FlushWindowsMessages, DropsTheQueuedMessagesOfTheRangeOnly)
{
    mfc::ManualTimeScope time;
    CEDialog host(kHostDialog);
    ASSERT_TRUE(host.Create(kHostDialog));
    host.PostMessage(WM_LBUTTONDOWN);
    host.PostMessage(WM_APP + 1);
    host.PostMessage(WM_LBUTTONUP);
    // Only the mouse range is removed; WM_APP + 1 remains as the sole queued message.
    CEControl::FlushWindowsMessages(WM_MOUSEFIRST, WM_MOUSELAST);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP + 1);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(SortStringArray, SortsWithoutRegardToCaseFirst)
{
    CSortStringArray names;
    // Includes two spellings that differ only in case, to show the case-sensitive tie-break.
    for (const wchar_t* name : {L"beta.zpl", L"Alpha.zpl", L"alpha.zpl", L"Gamma.zpl"}) {
        names.Add(name);
    }
    names.Sort();
    EXPECT_EQ(names[0], L"Alpha.zpl");
    EXPECT_EQ(names[1], L"alpha.zpl");
    EXPECT_EQ(names[2], L"beta.zpl");
    EXPECT_EQ(names[3], L"Gamma.zpl");
}

} // namespace
