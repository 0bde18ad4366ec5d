// TovraII's key-hint bar: the layout of its hints, the marquee that runs
// them as an endless band, and the LCD lock it shares with the diagnostics
// program.
#include "CTovraMenuScrollingWnd.h"
#include "PanelTest.h"
#include "TovraSupport.h"

#include "mfc/CDC.h"
#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "mfc/WindowDC.h"
#include "testkit/MutexHolder.h"
#include "wince/Processes.h"

#include <cwchar>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Bar = CTovraMenuScrollingWnd;

class KeyHintBar : public panel_test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // The main window's font: "Arial", 14 pixels, bold.
        LOGFONTW font{};
        font.lfHeight = 14;
        font.lfWeight = FW_BOLD;
        font.lfCharSet = DEFAULT_CHARSET;
        std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
        TovraSupport::setTovraFont(font);
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 132, 64),
                                    nullptr, 0));
        m_bar = std::make_unique<Bar>(CRect(0, 48, 132, 64), &m_main);
    }
    void TearDown() override
    {
        m_bar.reset();
        m_main.DestroyWindow();
        PanelTest::TearDown();
    }

    // The width of a text in the bar's font.
    int Width(const wchar_t* text)
    {
        CFont font;
        TovraSupport::createTovraFont(&font, nullptr);
        CClientDC dc(m_bar.get());
        dc.SelectObject(&font);
        return static_cast<int>(dc.GetTextExtent(CString(text)).cx);
    }
    const RECT& Place(Bar::Element element) const { return m_bar->GetElementRect(element); }
    mfc::Surface BarPixels() const { return LcdArea(RECT{0, 48, 132, 64}); }
    CWnd m_main;
    std::unique_ptr<Bar> m_bar;
};

// Left to right: hint 1, 4 pixels, hint 3, 2, icon 1, 4, hint 2, 2, icon 2;
// an empty text and an icon that is not shown take no width but keep their
// gaps.
TEST_F(KeyHintBar, LaysOutItsHintsFromTheLeftEdge)
{
    const int select = Width(L"Select = OK");
    const int scroll = Width(L"Scroll =");
    const int exit = Width(L"Exit =");
    const struct {
        const char* what;
        std::function<void(Bar&)> set;
        int widths[5]; // hint 1, hint 3, icon 1, hint 2, icon 2
        bool icons;
    } cases[] = {
        {"the defaults", [](Bar& bar) { bar.SetDefaultHints(); }, {select, scroll, 16, exit, 16}, true},
        {"two texts without icons", [](Bar& bar) { bar.SetHintTexts(L"A", L"B", false); },
         {Width(L"A"), 0, 0, Width(L"B"), 0}, false},
        {"one text with icons", [](Bar& bar) { bar.SetSingleHintText(L"Scroll =", true); }, {0, scroll, 16, 0, 16},
         true},
        {"all empty, icons off", [](Bar& bar) { bar.SetSingleHintText(L"", false); }, {0, 0, 0, 0, 0}, false},
        {"three empty texts give the defaults",
         [](Bar& bar) {
             bar.SetHintTexts(L"A", L"B", false);
             bar.SetAllHintTexts(L"", L"", L"");
         },
         {select, scroll, 16, exit, 16}, true},
    };
    const Bar::Element order[] = {Bar::HINT1, Bar::HINT3, Bar::ICON1, Bar::HINT2, Bar::ICON2};
    const int gaps[] = {0, 4, 2, 4, 2};
    for (const auto& c : cases) {
        c.set(*m_bar);
        int left = 0;
        for (int i = 0; i < 5; ++i) {
            left += gaps[i];
            EXPECT_EQ(Place(order[i]).left, left) << c.what << ", element " << i;
            EXPECT_EQ(Place(order[i]).right, left + c.widths[i]) << c.what << ", element " << i;
            EXPECT_EQ(Place(order[i]).top, 0) << c.what;
            EXPECT_EQ(Place(order[i]).bottom, 16) << c.what;
            left += c.widths[i];
        }
        EXPECT_EQ(m_bar->IconsShown(), c.icons) << c.what;
    }
    m_bar->SetHintTexts(L"A", L"B", false);
    EXPECT_EQ(Place(Bar::HINT2).left, Place(Bar::HINT1).right + 10) << "B starts 10 pixels after the end of A";
}

// Each step moves every element a pixel left; one whose right edge is at 0
// goes to the end of the band, 4 pixels after the element before it, which
// has moved already, or 5 after icon 2 for hint 1, as icon 2 moves after it.
TEST_F(KeyHintBar, TheMarqueeRunsTheHintsAsAnEndlessBand)
{
    RECT start[Bar::ELEMENT_COUNT];
    for (int e = 0; e < Bar::ELEMENT_COUNT; ++e) start[e] = Place(static_cast<Bar::Element>(e));
    const int select = start[Bar::HINT1].right;
    const int hint1Wraps = select + 1;
    const int hint1Left = start[Bar::ICON2].right - hint1Wraps + 5;
    const int hint3Wraps = start[Bar::HINT3].right + 1;
    const struct {
        const char* what;
        int steps;
        Bar::Element element;
        int left;
        int right;
    } cases[] = {
        {"a step moves an element a pixel", 1, Bar::HINT2, start[Bar::HINT2].left - 1, start[Bar::HINT2].right - 1},
        {"right edge 1 moves to 0", select, Bar::HINT1, -select, 0},
        {"at 0 hint 1 follows icon 2 at 5 pixels", hint1Wraps, Bar::HINT1, hint1Left, hint1Left + select},
        {"the next wraps 4 pixels after its predecessor", hint3Wraps, Bar::HINT3,
         hint1Left + select - (hint3Wraps - hint1Wraps) + 4,
         hint1Left + select - (hint3Wraps - hint1Wraps) + 4 + start[Bar::HINT3].right - start[Bar::HINT3].left},
    };
    for (const auto& c : cases) {
        m_bar->SetDefaultHints();
        for (int i = 0; i < c.steps; ++i) m_bar->ScrollHints();
        EXPECT_EQ(Place(c.element).left, c.left) << c.what;
        EXPECT_EQ(Place(c.element).right, c.right) << c.what;
    }
}

TEST_F(KeyHintBar, StepsOnItsOwnTimerWhileItShows)
{
    const int left = Place(Bar::HINT2).left;
    const struct {
        const char* what;
        std::function<void()> act;
        int moved;
    } cases[] = {
        {"a step every 150 ms", [&] { Advance(1500ms); }, 10},
        {"a hidden bar keeps its place", [&] {
             m_bar->ShowWindow(SW_HIDE);
             Advance(1500ms);
             m_bar->ShowWindow(SW_SHOW);
         }, 0},
        {"another timer's tick is no step", [&] { m_bar->SendMessage(WM_TIMER, 2); }, 0},
        {"its own tick is", [&] { m_bar->SendMessage(WM_TIMER, Bar::SCROLL_TIMER_ID); }, 1},
    };
    for (const auto& c : cases) {
        m_bar->SetDefaultHints();
        c.act();
        EXPECT_EQ(left - Place(Bar::HINT2).left, c.moved) << c.what;
    }
}

TEST_F(KeyHintBar, ShowsItsHintsOnTheLcd)
{
    RunUntilIdle();
    EXPECT_TRUE(LcdMatches("hint_bar.png"));
    Advance(1500ms);
    EXPECT_TRUE(LcdMatches("hint_bar_ten_steps.png"));
}

// While another program holds the LCD the bar neither steps nor paints, and
// the loop does not spin; a holder that lets go or dies blocks nothing more.
TEST_F(KeyHintBar, WhileAnotherProgramHoldsTheLcdNothingMovesOrPaints)
{
    RunUntilIdle();
    for (const bool killed : {false, true}) {
        const RECT place = Place(Bar::HINT1);
        const mfc::Surface before = BarPixels();
        testkit::MutexHolder otherProgram(mfc::kLcdLockName);
        ASSERT_TRUE(otherProgram.Holding());
        m_bar->Invalidate();
        const unsigned long refusedBefore = wince::NamedMutexTimeouts(mfc::kLcdLockName);
        Advance(1500ms);
        EXPECT_EQ(Place(Bar::HINT1).left, place.left) << killed;
        EXPECT_EQ(BarPixels(), before) << killed;
        EXPECT_EQ(wince::NamedMutexTimeouts(mfc::kLcdLockName) - refusedBefore, 11u)
            << "ten ticks and one paint asked once each";

        killed ? otherProgram.Kill() : otherProgram.Release();
        // The paint skipped for the lock comes once the loop hears that the
        // lock is free, in real time; until then a tick may find the lock
        // still being looked at.
        for (int i = 0; i < 2000 && m_bar->GetUpdateRect(nullptr); ++i) {
            RunUntilIdle();
            std::this_thread::sleep_for(1ms);
        }
        Advance(150ms);
        EXPECT_EQ(Place(Bar::HINT1).left, place.left - 1) << killed;
        EXPECT_NE(BarPixels(), before) << killed;
    }
    EXPECT_TRUE(testkit::FreeForAnotherThread(mfc::kLcdLockName)) << "the bar kept the lock";
}

} // namespace
