// KZDialog: help ids pushed and given back, the dialog below disabled and
// dimmed while pop-ups from it are up, and taps left at closing dropped.
#include "MainWndFixture.h"

#include "KZDialog.h"

#include "mfc/Resources.h"

#include <gtest/gtest.h>

namespace {

// A pop-up that shows what the tests look at and counts the taps it gets.
class ProbeDialog : public PopupUnderConstruction {
public:
    using KZDialog::m_fader;
    using KZDialog::m_nDisableCount;
    // Counts the WM_LBUTTONDOWN messages that reach this dialog.
    int m_taps = 0;

    // The IsWindow check comes first, so a fader that was never created counts as not dimmed.
    bool Dimmed() const { return ::IsWindow(m_fader.m_hWnd) && m_fader.IsWindowVisible(); }

protected:
    afx_msg void OnLButtonDown(UINT, CPoint) { ++m_taps; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbeDialog, PopupUnderConstruction)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class PopupDialog : public MainWndFixture {};

TEST_F(PopupDialog, HelpIdsArePushedOnlyWhenGivenAndRestoredAfterwards)
{
    struct Case {
        int header, body;
        int setsWhileOpen, setsAfter;
    };
    // The case {0,0} sets no ids and sets nothing. The case {0,7} pushes both the header 0 and the
    // body 7 (two sets) and restores 3 and 4 on close (four sets in all).
    for (const Case& c : {Case{0, 0, 0, 0}, Case{0, 7, 2, 4}}) {
        TestMainWnd& main = RemakeMain();
        main.m_helpHeader = 3;
        main.m_helpBody = 4;
        ProbeDialog popup;
        popup.HelpHeader(c.header);
        popup.HelpBody(c.body);
        // These checks run while the pop-up is modal, and they end it, so DoModal returns IDOK.
        Then([&] {
            EXPECT_EQ(main.m_helpSets, c.setsWhileOpen) << c.body;
            if (c.setsWhileOpen > 0) {
                EXPECT_EQ(main.m_helpHeader, c.header);
                EXPECT_EQ(main.m_helpBody, c.body);
            }
            popup.EndDialog(IDOK);
        });
        EXPECT_EQ(popup.DoModal(), IDOK);
        EXPECT_EQ(main.m_helpSets, c.setsAfter) << c.body;
        EXPECT_EQ(main.m_helpHeader, 3);
        EXPECT_EQ(main.m_helpBody, 4);
    }
}

TEST_F(PopupDialog, APopupDisablesAndDimsTheDialogItOpensFromUntilItCloses)
{
    ProbeDialog a;
    Then([&] {
        ProbeDialog b;
        Then([&] {
            EXPECT_EQ(b.GetParent(), &a);
            EXPECT_FALSE(a.IsWindowEnabled());
            EXPECT_TRUE(a.Dimmed());
            // A tap still queued when b closes never reaches a.
            a.PostMessage(WM_LBUTTONDOWN);
            b.EndDialog(IDOK);
        });
        b.DoModal();
        EXPECT_TRUE(a.IsWindowEnabled());
        EXPECT_FALSE(a.Dimmed());
        RunUntilIdle();
        EXPECT_EQ(a.m_taps, 0);
        a.EndDialog(IDOK);
    });
    a.DoModal();
}

TEST_F(PopupDialog, DisablingIsCountedSoTheLastPopupUndimsIt)
{
    ProbeDialog a;
    Then([&] {
        a.Enabled(true);
        // Enabling a dialog that was never disabled leaves the count at 0. It does not go below
        // zero.
        EXPECT_EQ(a.m_nDisableCount, 0) << "enabled without being disabled";
        a.Enabled(false);
        a.Enabled(false);
        a.Enabled(true);
        // Two disables need two enables. The first enable leaves the count at 1, so the dialog
        // stays dimmed.
        EXPECT_TRUE(a.Dimmed()) << "one of two pop-ups is still up";
        a.Enabled(true);
        EXPECT_FALSE(a.Dimmed());
        EXPECT_TRUE(a.IsWindowEnabled());
        a.EndDialog(IDOK);
    });
    a.DoModal();
}

TEST_F(PopupDialog, APlainDialogIsDisabledUndimmedAndNoFaderWhenNotAsked)
{
    for (bool disable : {true, false}) {
        CEDialog host(kControlsHostDialog);
        ASSERT_TRUE(host.Create(kControlsHostDialog));
        host.ShowWindow(SW_SHOW);
        host.SetActiveWindow();
        ProbeDialog popup;
        popup.DisableParentOnPopup(disable);
        Then([&] {
            EXPECT_EQ(popup.GetParent(), &host);
            // The modal loop disables its owner anyway; the pop-up only
            // does so itself when asked.
            if (disable) {
                EXPECT_FALSE(host.IsWindowEnabled());
            }
            // The fader window exists only when the pop-up was asked to disable its parent.
            EXPECT_EQ(::IsWindow(popup.m_fader.m_hWnd), disable);
            popup.EndDialog(IDOK);
        });
        popup.DoModal();
        // The host is enabled again after the pop-up closes, in both cases.
        EXPECT_TRUE(host.IsWindowEnabled());
        host.DestroyWindow();
    }
}

TEST_F(PopupDialog, TheUnderConstructionPopupShowsOverTheDimmedDialogBelow)
{
    // The library is loaded for the test and freed once both dialogs have closed.
    HINSTANCE bitmaps = AfxLoadLibrary(L"kzbitmaps.dll");
    // A dialog with two labels over the whole LCD.
    KZDialog below(kMainWindowDialog, nullptr);
    Then([&] {
        PopupUnderConstruction popup;
        Then([&] {
            // Compared while both dialogs are modal: the pop-up over the dimmed dialog below.
            EXPECT_TRUE(LcdMatches("under_construction.png"));
            popup.EndDialog(IDOK);
        });
        popup.DoModal();
        below.EndDialog(IDOK);
    });
    below.DoModal();
    AfxFreeLibrary(bitmaps);
}

} // namespace
