/*
 * Tests the message loop under WindowFixture's manual clock: sends and posts, posts to a destroyed
 * window, registered messages, the PreTranslateMessage walk, key routing, the order of
 * destruction, broadcasts, timers in virtual time, nested modal dialogs and quits, loops that hold
 * messages back while an idle hook drives work, and the keys that end a dialog. Most tests use
 * LogWnd, whose handlers append to the global g_log that Messages::SetUp clears, and compare g_log
 * with the order they expect. GetTickCount reads the virtual milliseconds.
 */
#include "TestResources.h"
#include "WindowFixture.h"

#include "mfc/CDialog.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "mfc/Dbt.h"
#include "wince/Errors.h"
#include "wince/Time.h"

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Private messages above WM_APP; WM_FIRST's handler posts WM_SECOND.
constexpr UINT WM_FIRST = WM_APP + 1;
constexpr UINT WM_SECOND = WM_APP + 2;

// Registered before the tests run, as programs register theirs.
const UINT g_statusMsg = RegisterWindowMessage(L"TestStatusMsg");

// Every LogWnd appends here, naming itself, in the order its handlers run; tests compare the whole
// vector.
std::vector<std::string> g_log;

// A top-level window that logs what reaches it.
class LogWnd : public CWnd {
public:
    explicit LogWnd(std::string name) : m_name(std::move(name)) {}

    BOOL CreatePopup(CWnd* owner = nullptr)
    {
        // Fills the 132 by 64 LCD; an owner, when given, makes it an owned pop-up.
        return CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), owner, 0);
    }
    BOOL CreateChild(CWnd* parent)
    {
        return Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 20, 20), parent, 7);
    }

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN) {
            g_log.push_back(m_name + " pretranslate");
        }
        // Returning true stops the key here: neither the windows above nor the target's OnKeyDown
        // see it.
        return m_swallowKeys && msg->message == WM_KEYDOWN;
    }

    bool m_swallowKeys = false;
    std::vector<UINT_PTR> m_ticks;
    std::vector<long long> m_tickTimes;

protected:
    afx_msg LRESULT OnFirst(WPARAM, LPARAM)
    {
        g_log.push_back(m_name + " first begins");
        // Posted in the middle of the handler: the log shows WM_SECOND waiting until the handler
        // has returned and the loop runs.
        PostMessage(WM_SECOND);
        g_log.push_back(m_name + " first ends");
        return 0;
    }
    afx_msg LRESULT OnSecond(WPARAM, LPARAM)
    {
        g_log.push_back(m_name + " second");
        return 0;
    }
    afx_msg LRESULT OnStatus(WPARAM code, LPARAM)
    {
        g_log.push_back(m_name + " status " + std::to_string(code));
        // Returns code + 1 so a send can tell the handler's result from the default 0: 41 gives
        // 42.
        return static_cast<LRESULT>(code) + 1;
    }
    afx_msg void OnKeyDown(UINT key, UINT, UINT)
    {
        g_log.push_back(m_name + " key " + std::to_string(key));
    }
    afx_msg void OnTimer(UINT_PTR id)
    {
        m_ticks.push_back(id);
        m_tickTimes.push_back(static_cast<long long>(GetTickCount()));
    }
    // Both destroy handlers log before calling the base, so the log follows the order the messages
    // arrive.
    afx_msg void OnDestroy()
    {
        g_log.push_back(m_name + " destroy");
        CWnd::OnDestroy();
    }
    afx_msg void OnNcDestroy()
    {
        g_log.push_back(m_name + " ncdestroy");
        CWnd::OnNcDestroy();
    }

    DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
};

BEGIN_MESSAGE_MAP(LogWnd, CWnd)
    ON_MESSAGE(WM_FIRST, OnFirst)
    ON_MESSAGE(WM_SECOND, OnSecond)
    ON_REGISTERED_MESSAGE(g_statusMsg, OnStatus)
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

class Messages : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Cleared after the fixture's own set-up, so each test starts with an empty log.
        g_log.clear();
    }
};

TEST_F(Messages, APostedMessageIsHandledAfterTheCurrentHandler)
{
    LogWnd wnd("w");
    ASSERT_TRUE(wnd.CreatePopup());
    wnd.SendMessage(WM_FIRST);
    EXPECT_EQ(g_log, (std::vector<std::string>{"w first begins", "w first ends"}));
    EXPECT_EQ(mfc::RunUntilIdle(), mfc::LoopEnd::Idle);
    EXPECT_EQ(g_log, (std::vector<std::string>{"w first begins", "w first ends", "w second"}));
}

TEST_F(Messages, PostsToADestroyedWindowAreDropped)
{
    LogWnd wnd("w");
    ASSERT_TRUE(wnd.CreatePopup());
    const HWND dead = wnd.m_hWnd;
    ASSERT_TRUE(::PostMessage(dead, WM_SECOND, 0, 0));
    wnd.DestroyWindow();
    // Destroying logs "w destroy" and "w ncdestroy"; clearing here leaves only what the earlier
    // post might add.
    g_log.clear();
    mfc::RunUntilIdle();
    EXPECT_TRUE(g_log.empty()) << "a message queued before the window went was still handled";

    SetLastError(0);
    // With the handle dead a post fails with ERROR_INVALID_WINDOW_HANDLE and a send returns 0.
    EXPECT_FALSE(::PostMessage(dead, WM_SECOND, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(::SendMessage(dead, g_statusMsg, 1, 0), 0);
    EXPECT_FALSE(::IsWindow(dead));
    EXPECT_EQ(wnd.m_hWnd, nullptr);

    LogWnd next("n");
    ASSERT_TRUE(next.CreatePopup());
    EXPECT_NE(next.m_hWnd, dead) << "a handle was used again";
}

TEST_F(Messages, RegisteredMessagesShareOneIdPerName)
{
    const UINT script = RegisterWindowMessage(L"TovraMainWndScriptMsg");
    const UINT menuing = RegisterWindowMessage(L"TovraMainWndMenuingMsg");
    // Names match without regard to case; every id falls in 0xC000 to 0xFFFF, and an empty or null
    // name gets 0.
    EXPECT_EQ(script, RegisterWindowMessage(L"tovramainwndscriptmsg"));
    EXPECT_NE(script, menuing);
    EXPECT_NE(script, g_statusMsg);
    for (UINT id : {script, menuing, g_statusMsg}) {
        EXPECT_GE(id, 0xC000u);
        EXPECT_LE(id, 0xFFFFu);
    }
    EXPECT_EQ(RegisterWindowMessage(L""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);

    LogWnd wnd("w");
    ASSERT_TRUE(wnd.CreatePopup());
    EXPECT_EQ(wnd.SendMessage(g_statusMsg, 41), 42);
    ASSERT_TRUE(wnd.PostMessage(g_statusMsg, 5));
    // script is registered but not in LogWnd's map, so it gets the default 0.
    EXPECT_EQ(wnd.SendMessage(script, 1), 0) << "an unmapped registered message reached the handler";
    mfc::RunUntilIdle();
    // The send ran at once; the posted 5 waited for the loop.
    EXPECT_EQ(g_log, (std::vector<std::string>{"w status 41", "w status 5"}));
}

TEST_F(Messages, PreTranslateMessageWalksUpParentsAndOwners)
{
    // Child first, then its parent the popup, then the popup's owner, and only then the child's
    // OnKeyDown; when the popup swallows the key the walk stops there.
    struct Case {
        bool popupSwallows;
        std::vector<std::string> expected;
    } cases[] = {
        {false, {"child pretranslate", "popup pretranslate", "owner pretranslate", "child key 38"}},
        {true, {"child pretranslate", "popup pretranslate"}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh window system and log; its windows go when the loop body
        // ends.
        mfc::ResetWindowSystem();
        g_log.clear();
        LogWnd owner("owner");
        LogWnd popup("popup");
        LogWnd child("child");
        ASSERT_TRUE(owner.CreatePopup());
        ASSERT_TRUE(popup.CreatePopup(&owner));
        ASSERT_TRUE(child.CreateChild(&popup));
        popup.m_swallowKeys = c.popupSwallows;
        child.SetFocus();
        mfc::PostKeyDown(VK_UP);
        mfc::RunUntilIdle();
        EXPECT_EQ(g_log, c.expected) << "popup swallows: " << c.popupSwallows;
    }
}

TEST_F(Messages, KeysGoToTheFocusWindowAndNotToADisabledOne)
{
    LogWnd first("first");
    LogWnd second("second");
    ASSERT_TRUE(first.CreatePopup());
    ASSERT_TRUE(second.CreatePopup());
    first.SetFocus();
    mfc::PostKeyDown(VK_RETURN);
    mfc::RunUntilIdle();
    second.SetFocus();
    mfc::PostKeyDown(VK_DOWN);
    mfc::RunUntilIdle();
    second.EnableWindow(FALSE);
    mfc::PostKeyDown(VK_LEFT);
    mfc::RunUntilIdle();
    // A disabled focus window gets nothing of VK_LEFT, not even PreTranslateMessage; 13 and 40 are
    // VK_RETURN and VK_DOWN.
    EXPECT_EQ(g_log, (std::vector<std::string>{"first pretranslate", "first key 13", "second pretranslate",
                                               "second key 40"}));
}

TEST_F(Messages, DestroyingAWindowTakesItsOwnedWindowsFirstThenItsChildren)
{
    LogWnd owner("owner");
    LogWnd popup("popup");
    LogWnd child("child");
    LogWnd grandchild("grandchild");
    ASSERT_TRUE(owner.CreatePopup());
    ASSERT_TRUE(popup.CreatePopup(&owner));
    ASSERT_TRUE(child.CreateChild(&owner));
    ASSERT_TRUE(grandchild.CreateChild(&child));
    owner.DestroyWindow();
    // The owned popup goes wholly first; then the owner's WM_DESTROY, its children's top down, and
    // WM_NCDESTROY bottom up with the owner's last.
    EXPECT_EQ(g_log, (std::vector<std::string>{"popup destroy", "popup ncdestroy", "owner destroy", "child destroy",
                                               "grandchild destroy", "grandchild ncdestroy", "child ncdestroy",
                                               "owner ncdestroy"}));
    for (const LogWnd* w : {&owner, &popup, &child, &grandchild}) {
        EXPECT_EQ(w->m_hWnd, nullptr);
    }
}

// A top-level window that notes the ports that arrive.
class PortWatcher : public CWnd {
public:
    std::vector<std::wstring> m_ports;

protected:
    afx_msg BOOL OnDeviceChange(UINT event, DWORD_PTR data)
    {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
        if (event == DBT_DEVICEARRIVAL && header && header->dbch_devicetype == DBT_DEVTYP_PORT) {
            m_ports.emplace_back(reinterpret_cast<const DEV_BROADCAST_PORT*>(data)->dbcp_name);
        }
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PortWatcher, CWnd)
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

TEST_F(Messages, ABroadcastReachesEveryTopLevelWindow)
{
    PortWatcher first;
    PortWatcher second;
    PortWatcher child;
    ASSERT_TRUE(first.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(second.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), &first, 0));
    ASSERT_TRUE(child.Create(nullptr, L"", 0, CRect(0, 0, 5, 5), &first, 1));
    DEV_BROADCAST_PORT port;
    wcscpy(port.dbcp_name, L"LPT1:");
    // Only the name is filled in; second is owned by first but still top-level, so it hears the
    // broadcast, while child, a child window, does not.
    mfc::BroadcastMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&port));
    EXPECT_EQ(first.m_ports, (std::vector<std::wstring>{L"LPT1:"}));
    EXPECT_EQ(second.m_ports, (std::vector<std::wstring>{L"LPT1:"}));
    EXPECT_TRUE(child.m_ports.empty()) << "a child window took a broadcast";
}

class Timers : public Messages {};

TEST_F(Timers, ANinetySecondTimerRunsOutInVirtualTime)
{
    LogWnd wnd("w");
    ASSERT_TRUE(wnd.CreatePopup());
    EXPECT_EQ(wnd.SetTimer(2, 90000), 2u);
    EXPECT_EQ(mfc::RunFor(89999ms), mfc::LoopEnd::TimeUp);
    EXPECT_TRUE(wnd.m_ticks.empty());
    // 89999 + 180001 = 270000 ms; the ticks fall at 90000, 180000 and the run's last millisecond,
    // 270000, which still fires.
    EXPECT_EQ(mfc::RunFor(180001ms), mfc::LoopEnd::TimeUp);
    EXPECT_EQ(wnd.m_tickTimes, (std::vector<long long>{90000, 180000, 270000}));
    EXPECT_EQ(NowMs(), 270000);
}

TEST_F(Timers, SettingAnIdAgainReplacesItsTimer)
{
    LogWnd wnd("w");
    ASSERT_TRUE(wnd.CreatePopup());
    wnd.SetTimer(1, 1000);
    wnd.SetTimer(4, 400);
    mfc::RunFor(500ms);
    // Replacing timer 1 at 500 drops its tick due at 1000: it fires at 800, 1100 and 1400, while
    // timer 4 ticks at 400, 800 and 1200 until killed; at 800 both are due and 4 comes first.
    wnd.SetTimer(1, 300); // from now on every 300 ms
    mfc::RunFor(700ms);
    wnd.KillTimer(4);
    mfc::RunFor(400ms);
    EXPECT_EQ(wnd.m_ticks, (std::vector<UINT_PTR>{4, 4, 1, 1, 4, 1}));
    EXPECT_EQ(wnd.m_tickTimes, (std::vector<long long>{400, 800, 800, 1100, 1200, 1400}));
    wnd.DestroyWindow();
    // After DestroyWindow its timers stop: a further second of virtual time adds no tick.
    EXPECT_EQ(mfc::RunFor(1000ms), mfc::LoopEnd::TimeUp);
    EXPECT_EQ(wnd.m_ticks.size(), 6u) << "a destroyed window's timer still ticked";
}

TEST_F(Timers, WaitingWithNothingToWaitForIsAnErrorOnTheManualClock)
{
    CDialog dialog(kPlainDialog);
    // Nothing is queued and no timer is set, so on the manual clock the modal loop could never be
    // woken and throws LoopStalled instead.
    EXPECT_THROW(dialog.DoModal(), mfc::LoopStalled);
}

// A dialog that counts its own timer's ticks, opens another dialog on one
// tick and ends itself on another.
class TimedDialog : public CDialog {
public:
    // period is the timer's in ms; openInnerAt and endAt are tick numbers, counted from 1, for
    // opening a nested dialog and for ending with code plus the inner result.
    TimedDialog(UINT period, int openInnerAt, int endAt, int code, CWnd* parent = nullptr)
        : CDialog(kPlainDialog, parent), m_period(period), m_openInnerAt(openInnerAt), m_endAt(endAt), m_code(code)
    {
    }

    int m_ticks = 0;
    int m_ticksWhileInnerRan = 0;
    INT_PTR m_innerResult = 0;
    long long m_innerEndedAt = -1;
    long long m_endedAt = -1;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(1, m_period);
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        // Ticks that come while the nested DoModal runs are only counted, so m_ticks stays where
        // the inner opened.
        if (m_innerRunning) {
            ++m_ticksWhileInnerRan;
            return;
        }
        ++m_ticks;
        if (m_ticks == m_openInnerAt) {
            m_innerRunning = true;
            // Inner: 250 ms ticks, an openInnerAt of 0 that no count reaches, ending on its third
            // tick with code 7.
            TimedDialog inner(250, 0, 3, 7, this);
            m_innerResult = inner.DoModal();
            m_innerEndedAt = inner.m_endedAt;
            m_innerRunning = false;
        } else if (m_ticks == m_endAt) {
            m_endedAt = static_cast<long long>(GetTickCount());
            EndDialog(m_code + static_cast<int>(m_innerResult));
        }
    }
    DECLARE_MESSAGE_MAP()

private:
    UINT m_period;
    int m_openInnerAt;
    int m_endAt;
    int m_code;
    bool m_innerRunning = false;
};

BEGIN_MESSAGE_MAP(TimedDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(Timers, NestedModalDialogsEachEndWithTheirCodeInVirtualTime)
{
    TimedDialog outer(100, 2, 3, 40);
    EXPECT_EQ(outer.DoModal(), 47);
    // The inner dialog opened on the outer's second tick (200 ms) and ended on
    // its own third (200 + 3 x 250 ms); the outer's timer kept ticking
    // meanwhile and ended it on the next tick after.
    EXPECT_EQ(outer.m_innerResult, 7);
    EXPECT_EQ(outer.m_innerEndedAt, 950);
    // The outer's ticks at 300, 400 and so on to 900 fell inside the inner's run from 200 to 950:
    // seven of them.
    EXPECT_EQ(outer.m_ticksWhileInnerRan, 7);
    EXPECT_EQ(outer.m_endedAt, 1000);
    EXPECT_EQ(outer.m_hWnd, nullptr);
}

class QuittingDialog : public CDialog {
public:
    explicit QuittingDialog(bool nest) : CDialog(kPlainDialog), m_nest(nest) {}
    INT_PTR m_innerResult = 0;

protected:
    BOOL OnInitDialog() override
    {
        SetTimer(1, 10);
        return CDialog::OnInitDialog();
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        // Killed first: left running, it would tick again in the nested loop and open another
        // inner dialog.
        KillTimer(1);
        if (m_nest) {
            QuittingDialog inner(false);
            m_innerResult = inner.DoModal();
        } else {
            PostQuitMessage(3);
        }
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_nest;
};

BEGIN_MESSAGE_MAP(QuittingDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(Timers, QuitEndsEveryModalLoopAndReachesTheOutermostLoop)
{
    QuittingDialog outer(true);
    // PostQuitMessage(3) in the inner dialog ends both modal loops with -1, and the quit is still
    // there for the RunUntilIdle after, with code 3.
    EXPECT_EQ(outer.DoModal(), -1);
    EXPECT_EQ(outer.m_innerResult, -1);
    EXPECT_EQ(mfc::RunUntilIdle(), mfc::LoopEnd::Quit);
    EXPECT_EQ(mfc::LastQuitCode(), 3);
}

// A dialog-based program: its loop is the dialog's, run inside InitInstance.
class DialogProgram : public CWinApp {
public:
    BOOL InitInstance() override
    {
        CDialog dialog(kPlainDialog);
        // AfxGetMainWnd in the timer procedure finds the dialog through m_pMainWnd, which is
        // cleared again before the local dialog goes away.
        m_pMainWnd = &dialog;
        ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(nullptr, id);
            // The windowless timer fires once, killing itself, then posts WM_QUIT with code 3 to
            // the dialog.
            AfxGetMainWnd()->PostMessage(WM_QUIT, 3);
        });
        m_result = dialog.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
    INT_PTR m_result = 0;
};

TEST_F(Timers, QuitPostedToTheWindowEndsADialogProgramWithItsCode)
{
    DialogProgram program;
    // RunApplication returns the quit's code, 3, while the dialog's DoModal gave -1.
    EXPECT_EQ(mfc::RunApplication(), 3);
    EXPECT_EQ(program.m_result, -1);
    EXPECT_EQ(mfc::RunUntilIdle(), mfc::LoopEnd::Idle) << "the quit was left for the next loop";
}

// Work that must not be entered again by some messages runs the loop
// between its parts (a print job, before each label), holding those back.
class Holding : public Messages {
protected:
    void TearDown() override
    {
        // Cleared before the base tear-down: a hook may capture a test's locals by reference, as
        // the idle-hook test's does, and must not run after they are gone.
        mfc::SetIdleHook(nullptr);
        Messages::TearDown();
    }
    // Refuses WM_SECOND, counting what it is asked.
    std::function<bool(const MSG&)> RefuseSecond()
    {
        return [this](const MSG& msg) {
            ++m_asked;
            // True lets the message be handled now; false sets it aside.
            return msg.message != WM_SECOND;
        };
    }
    int m_asked = 0;
};

TEST_F(Holding, EachMessageSetAsideIsLookedAtOnceAndTheNextLoopTakesThemFirstInOrder)
{
    LogWnd wnd("w");
    ASSERT_TRUE(wnd.CreatePopup());
    // Handled first so the holding runs below meet only the posted WM_SECONDs.
    mfc::RunUntilIdle(); // its first paint
    // A job of many parts, each posting one that waits for the job's end:
    // looked at again by every part, they would be N * N / 2.
    constexpr int kParts = 3000;
    for (int part = 0; part < kParts; ++part) {
        wnd.PostMessage(WM_SECOND, static_cast<WPARAM>(part));
        EXPECT_EQ(mfc::RunUntilIdleHolding(RefuseSecond()), mfc::LoopEnd::Idle);
    }
    // One question per message: each part's loop asks about its own post and passes over those
    // already set aside, where asking again would make about 4.5 million.
    EXPECT_EQ(m_asked, kParts);
    EXPECT_TRUE(g_log.empty());
    MSG peeked{};
    EXPECT_TRUE(::PeekMessage(&peeked, wnd.m_hWnd, WM_SECOND, WM_SECOND, PM_NOREMOVE)) << "a message set aside is queued";
    wnd.PostMessage(WM_FIRST); // after the job: behind what it held back
    EXPECT_EQ(mfc::RunUntilIdle(), mfc::LoopEnd::Idle);
    // The 3000 held messages first in posting order, then WM_FIRST's two entries, then the
    // WM_SECOND it posted: 3003.
    ASSERT_EQ(g_log.size(), kParts + 3u);
    EXPECT_EQ(g_log[kParts], "w first begins");
    EXPECT_EQ(g_log.back(), "w second") << "the one the first posted";
}

TEST_F(Holding, TheIdleHookTakesOneStepARunAndAWaitingHooksTimePasses)
{
    LogWnd wnd("w");
    ASSERT_TRUE(wnd.CreatePopup());
    wnd.SetTimer(1, 250);
    // A driver with two steps and a wait of a second between them.
    int steps = 0;
    UINT_PTR waiting = 0;
    mfc::SetIdleHook([&] {
        // waiting, set by the first step, holds the hook until the 250 ms timer has ticked four
        // times, a second of virtual time.
        if (waiting && wnd.m_ticks.size() < 4) return mfc::IdleAnswer::WaitsForTime;
        if (steps == 2) return mfc::IdleAnswer::Nothing;
        if (++steps == 1) waiting = 1;
        return mfc::IdleAnswer::Acted;
    });
    // The first holding run takes one step, then meets WaitsForTime and ends idle without moving
    // the clock; the plain run below leaves it at 0 too, and the second holding run lets it run to
    // 1000 before step two.
    EXPECT_EQ(mfc::RunUntilIdleHolding(RefuseSecond()), mfc::LoopEnd::Idle);
    EXPECT_EQ(steps, 1) << "the work goes on after a step";
    EXPECT_EQ(mfc::RunUntilIdle(), mfc::LoopEnd::Idle);
    EXPECT_EQ(NowMs(), 0) << "only work that holds lets the time pass";
    EXPECT_EQ(mfc::RunUntilIdleHolding(RefuseSecond()), mfc::LoopEnd::Idle);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(wnd.m_tickTimes, (std::vector<long long>{250, 500, 750, 1000})) << "timer by timer";
    EXPECT_EQ(NowMs(), 1000);
}

class DialogKeys : public Messages {};

class KeepsOpenOnOk : public CDialog {
public:
    KeepsOpenOnOk() : CDialog(kPlainDialog) {}
    // Not calling the base, so Return leaves the dialog open and is only counted.
    void OnOK() override { ++m_okPresses; }
    int m_okPresses = 0;
};

TEST_F(DialogKeys, ReturnAndEscapeEndADialogUnlessOverridden)
{
    LogWnd main("main");
    ASSERT_TRUE(main.CreatePopup());
    main.SetFocus();
    struct Case {
        std::vector<UINT> keys;
        bool overridesOk;
        INT_PTR expected;
    } cases[] = {
        {{VK_RETURN}, false, IDOK},
        {{VK_ESCAPE}, false, IDCANCEL},
        {{VK_UP, VK_RETURN}, false, IDOK},
        {{VK_RETURN, VK_RETURN, VK_ESCAPE}, true, IDCANCEL},
    };
    for (const Case& c : cases) {
        g_log.clear();
        for (UINT key : c.keys) {
            // Keys are posted before DoModal, so the dialog's own loop takes them from the queue;
            // VK_UP in the third case is used up without reaching main.
            mfc::PostKeyDown(key);
        }
        KeepsOpenOnOk keeping;
        CDialog plain(kPlainDialog);
        // Both dialogs are made each round; only the one the case picks runs.
        CDialog& dialog = c.overridesOk ? keeping : plain;
        EXPECT_EQ(dialog.DoModal(), c.expected);
        if (c.overridesOk) {
            EXPECT_EQ(keeping.m_okPresses, 2);
        }
        EXPECT_TRUE(g_log.empty()) << "a key for the dialog reached the window under it";
        EXPECT_EQ(CWnd::GetFocus(), &main) << "the focus did not come back";
        EXPECT_TRUE(main.IsWindowEnabled());
    }
    mfc::PostKeyDown(VK_DOWN);
    mfc::RunUntilIdle();
    EXPECT_EQ(g_log, (std::vector<std::string>{"main pretranslate", "main key 40"}));
}

TEST_F(DialogKeys, AMissingTemplateEndsDoModalAtOnce)
{
    CDialog dialog(9999);
    // 9999 is no template of the test resources, so DoModal returns -1 at once.
    EXPECT_EQ(dialog.DoModal(), -1);
}

} // namespace
