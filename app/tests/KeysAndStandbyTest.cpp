// The main window's keys, timers and screens: the Menu key in each state of
// the status screen, the standby timer in virtual time (and what holds the
// screen), the PC-link wait and the supply key.
#include "CTovraAddTextPromptPageDlg.h"
#include "CTovraMainWnd.h"
#include "CTovraMenu.h"
#include "CTovraMenuScrollingWnd.h"
#include "MainWindowFixture.h"
#include "TovraIdleWnd.h"

#include "bedrock/PrinterModel.h"
#include "devices/Devices.h"
#include "devices/DisplayDriver.h"
#include "keystore/CRegistryManager.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Drives a subclass of the main window through MainWindowFixture in virtual time to check the Menu
// key, the standby timer, the PC-link wait and the supply key. KeysWindow lifts protected members
// into view, stubs label sync and counts supply refreshes. The fixture's helpers read the mode,
// the visibility of the idle window and key-hint bar, the backlight and the menu position, and
// walk the menu or the idle state as the app does. Tests switch off the globals g_bStandbyEnabled
// and g_bPrinterMessagesEnabled, and TearDown sets both back to true. Tests that loop over cases
// in one opened window return to the status screen in READY_STATE after each case.
class KeysWindow : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_nPCLinkTimer;
    using CTovraMainWnd::m_pMsgDlg;
    using CTovraMainWnd::m_pScrollingWnd;
    using CTovraMainWnd::m_pTextPromptDlg;
    using CTovraMainWnd::StandbyPeriodMs;

    // Overridden to do nothing, so whatever the base does for label sync does not run in these
    // tests.
    void SyncLabelWithPrinter(bool) override {}
    // Counts calls instead of refreshing, so the supply-key test can compare the count before and
    // after a press.
    void UpdateSupplyDisplay() override { ++supplyDisplays; }

    int supplyDisplays = 0;
};

class KeysAndStandby : public app_test::MainWindowFixture<KeysWindow> {
protected:
    void TearDown() override
    {
        // Both globals are reset before the fixture's own TearDown, so a test that turned standby
        // off, even one stopped by a failed ASSERT, does not leave it off for the next test.
        g_bStandbyEnabled = true;
        g_bPrinterMessagesEnabled = true;
        MainWindowFixture::TearDown();
    }

    KeysWindow& Main() { return *m_main; }
    // Needs both the menu mode and a visible key-hint bar, so a menu mode with a hidden bar does
    // not count as shown.
    bool MenuShown() { return Main().Mode() == CTovraMainWnd::MODE_MENU && Main().m_pScrollingWnd->IsWindowVisible(); }
    bool IdleShown()
    {
        // The status screen counts only with the idle window visible and the bar hidden, so a bar
        // left over from the menu fails the check.
        return Main().Mode() == CTovraMainWnd::MODE_STATUS_SCREEN && Main().IdleWnd()->IsWindowVisible() &&
               !Main().m_pScrollingWnd->IsWindowVisible();
    }
    static bool Backlight() { return devices::Display().State().backlight; }
    std::chrono::milliseconds Interval()
    {
        // The stored interval is in seconds; 120 gives 120 s here.
        return std::chrono::seconds(m_main->PrinterProperties().m_nSleepInterval);
    }
    CTovraMenu& Menu() { return *Main().TovraMenu(); }
    // At the root when the menu's current list is its top list.
    bool AtRoot() { return Menu().CurrentList() == Menu().GetMenuList(); }
    // Down the top list to "Printer Settings" and into it, by the keypad.
    void EnterPrinterSettings()
    {
        // Stops after 10 presses even if the caption never comes up; the ASSERT after Return then
        // checks that a sub-list was entered.
        for (int i = 0; i < 10 && Menu().CurrentNode()->GetCaption() != L"Printer Settings"; ++i) {
            Press(VK_DOWN);
            RunUntilIdle();
        }
        Press(VK_RETURN);
        RunUntilIdle();
        ASSERT_FALSE(AtRoot());
    }
    // The status screen in state, reached as the job road reaches it.
    void EnterState(int state)
    {
        TovraIdleWnd& idle = *Main().IdleWnd();
        // The interrupted state is entered through the printing-update state first; the ASSERT
        // catches a SetState that refused the change.
        if (state == TovraIdleWnd::PRINTING_INTERUPTED_STATE) idle.SetState(TovraIdleWnd::PRINTING_UPDATE_STATE);
        idle.SetState(state);
        ASSERT_EQ(idle.GetState(), state);
    }
};

TEST_F(KeysAndStandby, TheMenuKeyActsByTheScreenAndItsState)
{
    // MENU opens the menu, STATUS goes back from the menu to the status screen, CANCELLED stays on
    // the status screen but sets the job's cancel flag, and NOTHING changes neither.
    enum Outcome { MENU, STATUS, CANCELLED, NOTHING };
    struct Case {
        const char* name;
        bool menuUp;
        int state;
        Outcome outcome;
        int stateAfter;
    };
    using I = TovraIdleWnd;
    // For example, "USB printing update" opens the menu and also moves the idle window to
    // READY_STATE, which stateAfter records.
    const Case cases[] = {
        {"menu up", true, I::READY_STATE, STATUS, I::READY_STATE},
        {"ready", false, I::READY_STATE, MENU, I::READY_STATE},
        {"initialising", false, I::INITIALIZING_STATE, MENU, I::INITIALIZING_STATE},
        {"USB only", false, I::READY_STATE_USBONLY, MENU, I::READY_STATE_USBONLY},
        {"printing update", false, I::PRINTING_UPDATE_STATE, CANCELLED, I::PRINTING_UPDATE_STATE},
        {"USB printing update", false, I::PRINTING_USB_UPDATE_STATE, MENU, I::READY_STATE},
        {"parsing", false, I::PARSING_STATE, NOTHING, I::PARSING_STATE},
        {"USB printing", false, I::PRINTING_USB_STATE, NOTHING, I::PRINTING_USB_STATE},
        {"interrupted", false, I::PRINTING_INTERUPTED_STATE, NOTHING, I::PRINTING_INTERUPTED_STATE},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterState(c.state);
        // Cleared on each case so that only this press can set the flag checked after it.
        Main().IdleWnd()->setPrintJobCancelledFlag(false);
        if (c.menuUp) {
            Main().ShowMenu();
            EnterPrinterSettings();
        }
        // Turned off before the press so the MENU case shows that opening the menu turns it back
        // on, while CANCELLED and NOTHING expect it still off.
        g_bStandbyEnabled = false;
        Press(VK_MENU);
        RunUntilIdle();
        switch (c.outcome) {
        case MENU:
            EXPECT_TRUE(MenuShown());
            EXPECT_TRUE(g_bStandbyEnabled);
            EXPECT_NE(Main().m_nStandbyTimer, 0u);
            EXPECT_TRUE(Backlight());
            break;
        case STATUS:
            EXPECT_TRUE(IdleShown());
            EXPECT_TRUE(AtRoot());
            EXPECT_EQ(Main().m_nStandbyTimer, 0u);
            EXPECT_FALSE(Backlight());
            break;
        case CANCELLED:
        case NOTHING:
            EXPECT_TRUE(IdleShown());
            EXPECT_FALSE(g_bStandbyEnabled) << "set only when the menu opens";
            break;
        }
        EXPECT_EQ(Main().IdleWnd()->CheckPrintJobCanceledFlag(), c.outcome == CANCELLED);
        EXPECT_EQ(Main().IdleWnd()->GetState(), c.stateAfter);
        // Each case ends with standby on, the status screen shown and READY_STATE, the start the
        // next case expects.
        g_bStandbyEnabled = true;
        Main().ShowIdleScreen();
        EnterState(TovraIdleWnd::READY_STATE);
    }
}

TEST_F(KeysAndStandby, StandbyClosesTheMenuAndTurnsTheBacklightOffAfterTheInterval)
{
    Open();
    Press(VK_MENU);
    RunUntilIdle();
    ASSERT_TRUE(MenuShown());
    Journal().Clear();
    Advance(3s); // the key-hint bar crawls its last hint in
    for (const wchar_t* hint : {L"Select = OK", L"Scroll =", L"Exit ="}) {
        EXPECT_TRUE(Drew(hint)) << wince::ToUtf8(hint) << '\n' << Screen();
    }
    // Each menu key starts the interval again.
    EnterPrinterSettings();
    for (UINT key : {VK_DOWN, VK_UP, VK_LEFT, VK_RETURN}) {
        // Each wait stops 1 ms short of the interval and each press starts it again, so the menu
        // outlasts four waits of nearly a full interval.
        Advance(Interval() - 1ms);
        ASSERT_TRUE(MenuShown());
        Press(key);
        RunUntilIdle();
    }
    ASSERT_FALSE(AtRoot());
    Advance(Interval() - 1ms);
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(Backlight());
    // The last 1 ms completes a full interval since the last key, which is when standby closes the
    // menu.
    Advance(1ms);
    EXPECT_TRUE(IdleShown());
    EXPECT_TRUE(AtRoot());
    EXPECT_FALSE(Shows(L"Exit =")) << "the bar's hints are gone\n" << Screen();
    EXPECT_FALSE(Backlight());
    EXPECT_EQ(Main().m_nStandbyTimer, 0u);
    // With the timer id at 0, three more intervals change nothing.
    Advance(Interval() * 3);
    EXPECT_TRUE(IdleShown()) << "no timer runs on the status screen";
}

TEST_F(KeysAndStandby, WithoutStandbyTheMenuStaysUpAndLit)
{
    Open();
    g_bStandbyEnabled = false;
    Main().ShowMenu();
    Advance(Interval() * 10);
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(Main().m_nStandbyTimer, 0u);
}

TEST_F(KeysAndStandby, AnyStoredIntervalGivesOneTimerThatNeitherSpinsNorOverflows)
{
    struct Case {
        int seconds;
        UINT periodMs;
    };
    // 0 and -1 fall back to 60 s; 2'147'483 s gives 2'147'483'000 ms, which still fits a signed
    // 32-bit count; 1'000'000'000 s would be 10^12 ms, so the period is capped at 0x7FFFFFFF.
    const Case cases[] = {
        {0, 60'000}, // no interval: the default one
        {-1, 60'000},
        {120, 120'000},
        {2'147'483, 2'147'483'000},
        {1'000'000'000, 0x7FFF'FFFF}, // the longest timer, not a wrapped product
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Main().PrinterProperties().m_nSleepInterval = c.seconds;
        EXPECT_EQ(Main().StandbyPeriodMs(), c.periodMs);
        // In virtual time: a loop that spins on a timer fails the test.
        Main().ShowMenu();
        const auto period = std::chrono::milliseconds(c.periodMs);
        // At most 10 minutes of virtual time are watched: with 2'147'483'000 ms only "still shown
        // after 10 min" is checked, while 60'000 ms is also checked to close.
        const auto watched = std::min<std::chrono::milliseconds>(period, 10min);
        Advance(watched - 1ms);
        EXPECT_TRUE(MenuShown());
        if (period == watched) {
            Advance(1ms);
            EXPECT_TRUE(IdleShown());
        }
        Main().ShowIdleScreen();
    }
}

TEST_F(KeysAndStandby, ADialogAPromptOrAnOutsideActivityHoldsTheMenuAndKeepsTheTimerGoing)
{
    Open();
    CTovraAddTextPromptPageDlg prompt(&Main(), L"Name", L"Enter a name");
    struct Case {
        const char* name;
        std::function<void(bool)> hold;
    };
    // While held, the menu survives two intervals with its timer running and the backlight on;
    // once released, one interval closes it.
    const Case cases[] = {
        {"outside activity", [&](bool on) { Main().m_bOutsideActivity = on; }},
        {"text prompt", [&](bool on) { Main().m_pTextPromptDlg = on ? &prompt : nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main().ShowMenu();
        c.hold(true);
        Advance(Interval() * 2 + 1ms);
        EXPECT_TRUE(MenuShown());
        EXPECT_NE(Main().m_nStandbyTimer, 0u);
        EXPECT_TRUE(Backlight());
        c.hold(false);
        Advance(Interval());
        EXPECT_TRUE(IdleShown());
    }

    // A message dialog open over the menu: the menu stays under it.
    Main().ShowMenu();
    // These steps are queued before the printer message is processed; StepsDone then reports
    // whether all of them ran while the message dialog was open.
    Then([&] { ASSERT_NE(Main().m_pMsgDlg, nullptr); });
    ThenWait(Interval() * 2 + 1ms);
    Then([&] {
        EXPECT_TRUE(MenuShown());
        EXPECT_NE(Main().m_nStandbyTimer, 0u);
        EXPECT_TRUE(Backlight());
    });
    ThenPress(VK_RETURN);
    Main().ProcessPrinterMessage(COrbelPrinter::AppMessage_t(18));
    ASSERT_TRUE(StepsDone()) << "the dialog kept its keys";
    Advance(Interval());
    EXPECT_TRUE(IdleShown());
}

TEST_F(KeysAndStandby, ThePcLinkWaitEndsInUsbOnly)
{
    // With supportsRdq on, Open is expected to leave the idle window initialising with the PC-link
    // timer running, until PCLINK_WAIT_MS later moves it to USB-only and clears the timer id.
    bedrock::PrinterModel model = bedrock::Model();
    model.supportsRdq = true;
    bedrock::SetPrinterModel(model);
    Open();
    ASSERT_EQ(Main().IdleWnd()->GetState(), TovraIdleWnd::INITIALIZING_STATE);
    ASSERT_NE(Main().m_nPCLinkTimer, 0u);
    Advance(std::chrono::milliseconds(CTovraMainWnd::PCLINK_WAIT_MS));
    EXPECT_EQ(Main().IdleWnd()->GetState(), TovraIdleWnd::READY_STATE_USBONLY);
    EXPECT_EQ(Main().m_nPCLinkTimer, 0u);
}

TEST_F(KeysAndStandby, KeyUp250RefreshesTheSupplyDisplayAndOtherKeysOnTheStatusScreenDoNothing)
{
    Open();
    const int before = Main().supplyDisplays;
    Press(250);
    RunUntilIdle();
    EXPECT_EQ(Main().supplyDisplays, before + 1);
    // None of these keys on the status screen refreshes supplies, opens the menu or starts the
    // standby timer.
    for (UINT key : {VK_RETURN, VK_UP, VK_DOWN, VK_LEFT}) {
        Press(key);
        RunUntilIdle();
    }
    EXPECT_TRUE(IdleShown());
    EXPECT_EQ(Main().supplyDisplays, before + 1);
    EXPECT_EQ(Main().m_nStandbyTimer, 0u);
}

} // namespace
