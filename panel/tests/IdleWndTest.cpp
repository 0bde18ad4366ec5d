// The status screen: its states as one table, the cancelled flag, the
// composing message, the gauges' widths, the first state, and new icons,
// font and language while it shows.
#include "StatusScreenTest.h"

#include "bedrock/PrinterModel.h"
#include "mfc/CBitmap.h"
#include "mfc/CDC.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

using W = TovraIdleWnd;
using std::chrono::milliseconds;

class IdleWnd : public StatusScreenTest {
protected:
    // Whether the LCD shows text whole from column left, its cell's top between
    // firstTop and lastTop, in the screen's font or a narrower cut of it: the
    // text ends inside the LCD and each dot of its cell in rows top to bottom
    // is black there.
    bool ShowsWhole(const CString& text, int left, int firstTop, int lastTop, int top, int bottom)
    {
        constexpr int kWide = 400;
        constexpr int kHigh = 20;
        for (const LONG width : {0, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3}) {
            for (const LONG weight : {PanelFont().lfWeight, static_cast<LONG>(FW_NORMAL)}) {
                LOGFONTW cut = PanelFont();
                cut.lfWidth = width;
                cut.lfWeight = weight;
                CFont font;
                TovraSupport::createTovraFont(&font, &cut);
                CBitmap surface;
                CDC dc;
                dc.CreateCompatibleDC(nullptr);
                surface.CreateCompatibleBitmap(&dc, kWide, kHigh);
                dc.SelectObject(&surface);
                dc.SelectObject(&font);
                dc.FillSolidRect(CRect(0, 0, kWide, kHigh), RGB(255, 255, 255));
                dc.TextOut(0, 0, text);
                const CSize extent = dc.GetTextExtent(text);
                if (left + extent.cx > 132) continue;
                for (int cellTop = firstTop; cellTop <= lastTop; ++cellTop) {
                    bool all = true;
                    for (int y = std::max(0, top - cellTop); y < extent.cy && cellTop + y < bottom && all; ++y)
                        for (int x = 0; x < kWide && all; ++x)
                            all = dc.GetPixel(x, y) != RGB(0, 0, 0) || Black(left + x, cellTop + y);
                    if (all) return true;
                }
            }
        }
        return false;
    }
};

struct StateCase {
    std::vector<int> path; // the states entered before the request
    bool tick;             // a tick of the ring after them
    int request;
    int state;
    const wchar_t* title;
    const wchar_t* message;
    const wchar_t* hint;
    bool timer;
    bool flag; // the cancelled flag, set before the request
    int cancels;
    bool painted; // the title painted anew
};

TEST_F(IdleWnd, SetStateTable)
{
    const wchar_t* printing = L"Printing...";
    const wchar_t* receiving = L"Receiving Data...";
    const wchar_t* parsing = L"Parsing Data...";
    const wchar_t* pressMenu = L"Press Menu to cancel.";
    const StateCase cases[] = {
        // Receiving, parsing and printing are refused while labels are composed.
        {{1, 5}, false, 1, 5, printing, receiving, pressMenu, false, true, 0, false},
        {{2, 5}, false, 3, 5, printing, parsing, pressMenu, false, true, 0, false},
        {{1}, false, 2, 2, printing, parsing, pressMenu, false, true, 0, true},
        {{2}, false, 3, 3, printing, receiving, pressMenu, false, true, 0, true},
        // Interrupted only while labels are composed.
        {{3}, false, 10, 3, printing, receiving, pressMenu, false, true, 0, false},
        {{3, 5}, false, 10, 10, L"Printing interrupted.", L"Resume job or\r\nquit printing?", pressMenu, false, true,
         0, true},
        // A USB print turns the ring; asked again, it restarts nothing.
        {{1}, false, 6, 6, printing, L"", L"", true, true, 0, true},
        {{6}, true, 6, 6, printing, L"", L"", true, true, 0, false},
        {{6}, true, 7, 7, printing, L"", L"", true, true, 0, false},
        // Cancelled: the printer is told, also when the screen says so already.
        {{1}, false, 8, 8, L"Printing cancelled.", L"Press OK.", L"", false, true, 1, true},
        {{8}, false, 8, 8, L"Printing cancelled.", L"Press OK.", L"", false, true, 1, true},
        // From a turning ring to any other state: the ring stops, the texts show.
        {{6}, true, 8, 8, L"Printing cancelled.", L"Press OK.", L"", false, true, 1, true},
        {{6}, true, 3, 3, printing, receiving, pressMenu, false, true, 0, true},
        // Ready states clear the flag and stop the ring; they keep the
        // message and hint, which they do not show.
        {{6}, true, 0, 0, L"Ready", L"", L"", false, false, 0, true},
        {{6}, true, 11, 11, L"Initializing", L"", L"", false, false, 0, true},
        {{1, 0}, false, 12, 12, L"Ready - USB Only", receiving, pressMenu, false, false, 0, true},
        // No such states.
        {{2}, false, 4, 2, printing, parsing, pressMenu, false, true, 0, false},
        {{2}, false, 9, 2, printing, parsing, pressMenu, false, true, 0, false},
        {{2}, false, 13, 2, printing, parsing, pressMenu, false, true, 0, false},
        {{2}, false, -1, 2, printing, parsing, pressMenu, false, true, 0, false},
    };
    for (const StateCase& c : cases) {
        const std::string what = "request " + std::to_string(c.request) + " after " + std::to_string(c.path.back());
        auto screen = MakeScreen();
        for (int state : c.path) {
            screen->SetState(state);
        }
        if (c.tick) {
            Advance(milliseconds(250 * 3));
        }
        RunUntilIdle();
        const int ringPoint = screen->Ring().Point();
        const int ringPhase = screen->Ring().Phase();
        screen->setPrintJobCancelledFlag(true);
        devices::Printer().RecordRequests(true);
        Journal().Clear();

        screen->SetState(c.request);
        RunUntilIdle();
        EXPECT_EQ(screen->GetState(), c.state) << what;
        EXPECT_EQ(screen->getTitleText(), CString(c.title)) << what;
        EXPECT_EQ(screen->getMessageText(), CString(c.message)) << what;
        EXPECT_EQ(screen->getHintText(), CString(c.hint)) << what;
        EXPECT_EQ(screen->isTimerRunning(), c.timer) << what;
        EXPECT_EQ(screen->CheckPrintJobCanceledFlag(), c.flag) << what;
        EXPECT_EQ(Cancels(), c.cancels) << what;
        EXPECT_EQ(Drew(c.title), c.painted) << what << '\n' << Screen();
        if (c.request == 6 && c.path.back() == 6) {
            EXPECT_EQ(screen->Ring().Point(), ringPoint) << "the ring went on where it was";
            EXPECT_EQ(screen->Ring().Phase(), ringPhase);
        }
        if (!c.timer) {
            EXPECT_EQ(screen->Ring().Phase(), tovra::WaitingRing::STOPPED) << what;
        }
    }
}

TEST_F(IdleWnd, TheCancelIsNotedOnlyWhileLabelsAreComposed)
{
    auto screen = MakeScreen();
    screen->SetState(W::PRINTING_STATE);
    screen->CancelPrintJob();
    EXPECT_FALSE(screen->CheckPrintJobCanceledFlag());
    screen->SetState(W::PRINTING_UPDATE_STATE);
    screen->CancelPrintJob();
    EXPECT_TRUE(screen->CheckPrintJobCanceledFlag());
    screen->SetState(W::READY_STATE);
    EXPECT_FALSE(screen->CheckPrintJobCanceledFlag());
}

TEST_F(IdleWnd, TheComposingMessageStaysWhenLabelsAreComposed)
{
    auto screen = MakeScreen();
    screen->SetState(W::PRINTING_STATE);
    screen->UpDateComposingDialog(7, 2, 10);
    screen->SetState(W::PRINTING_UPDATE_STATE);
    RunUntilIdle();
    EXPECT_EQ(screen->getMessageText(), CString(L"Label 2 of 10"));
    EXPECT_TRUE(Shows(L"Label 2 of 10")) << Screen();
}

TEST_F(IdleWnd, GaugeWidthsAndShares)
{
    struct {
        int total;
        int remaining;
        int width;
    } const cases[] = {
        {100, 50, 45}, {0, 10, 90}, {100, 150, 90}, {100, -5, 0}, {-3, -5, 0}, {INT_MAX, INT_MAX - 1, 89},
        {INT_MAX, INT_MAX, 90},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(W::GaugeWidth(c.total, c.remaining), c.width) << c.total << ", " << c.remaining;
    }
    auto screen = MakeScreen();
    screen->UpdateGauges(INT_MAX, INT_MAX / 2, 0, 5, L"Media", L"Ribbon");
    EXPECT_EQ(screen->GetTapePercentageRemaining(1000), 499);
    EXPECT_EQ(screen->GetRibbonPercentageRemaining(100), 100) << "a total of 0 counts as 1, the remaining as 1";
    EXPECT_EQ(screen->GetRibbonPercentageRemaining(INT_MAX), INT_MAX);
}

TEST_F(IdleWnd, TheFirstStateFollowsTheHostLinkService)
{
    for (const bool hostLink : {false, true}) {
        bedrock::PrinterModel model;
        model.supportsRdq = hostLink;
        bedrock::SetPrinterModel(model);
        auto screen = MakeScreen();
        RunUntilIdle();
        EXPECT_EQ(screen->GetState(), hostLink ? W::INITIALIZING_STATE : W::READY_STATE);
        EXPECT_EQ(screen->getTitleText(), CString(hostLink ? L"Initializing" : L"Ready"));
        EXPECT_EQ(screen->GetDlgCtrlID(), 888);
    }
}

// New icons and font while the screen shows, as after a language change:
// the ready icon drawn is the new one (the sanitizers see any other), and
// the texts come from the new language.
TEST_F(IdleWnd, NewIconsFontAndLanguageWhileItShows)
{
    auto screen = MakeScreen();
    screen->UpdateGauges(100, 50, 100, 25, L"Media", L"Ribbon");
    RunUntilIdle();
    UseLanguageLibrary(L"DE_TovraControls.dll");
    screen->ReloadIcons();
    screen->Invalidate();
    RunUntilIdle();
    screen->UpdateFont();
    RunUntilIdle();
    EXPECT_EQ(screen->getTitleText(), CString(L"Bereit"));
    EXPECT_TRUE(Shows(L"Bereit")) << Screen();

    screen->SetState(W::PRINTING_USB_STATE);
    Advance(milliseconds(1000));
    const int point = screen->Ring().Point();
    screen->UpdateFont();
    EXPECT_EQ(screen->Ring().Point(), point) << "entering 6 again restarts nothing";
}

// Every line of the screen ends inside the LCD, in a narrower cut of the
// font where the screen's own is too wide (the key hint while printing, a
// supply's name above its gauge).
TEST_F(IdleWnd, EveryLineShowsWholeInsideTheScreen)
{
    auto screen = MakeScreen();
    screen->UpdateGauges(100, 50, 100, 25, L"LABEL 4.00 x 6.00", L"RIBBON 4.33 BLACK");
    RunUntilIdle();
    EXPECT_TRUE(ShowsWhole(L"LABEL 4.00 x 6.00", 30, 24, 32, 30, 40)) << Screen();
    EXPECT_TRUE(ShowsWhole(L"RIBBON 4.33 BLACK", 30, 42, 50, 48, 58)) << Screen();
    screen->SetState(W::PRINTING_STATE);
    RunUntilIdle();
    EXPECT_TRUE(ShowsWhole(L"Receiving Data...", 3, 14, 24, 0, 64)) << Screen();
    EXPECT_TRUE(ShowsWhole(L"Press Menu to cancel.", 3, 40, 52, 0, 64)) << Screen();
}

} // namespace
