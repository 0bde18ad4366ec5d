// The diagnostics program's key-hint bar: its layout in each mode, the
// marquee that rotates the band, the chain of bars from window to window,
// and the LCD lock shared with TovraII.
#include "DiagnosticsFixture.h"
#include "ProgramFont.h"

#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "testkit/MutexHolder.h"
#include "wince/Processes.h"

#include <memory>
#include <string>
#include <thread>

namespace diagnostics_test {
namespace {

using namespace std::chrono_literals;
using Bar = CTovraMenuScrollingWnd;

class KeyHintBar : public DiagnosticsTest {
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 132, 64),
                                      nullptr, 0));
        m_font = MakeFont(14);
    }
    void TearDown() override
    {
        m_window.DestroyWindow();
        DiagnosticsTest::TearDown();
    }

    // The font of the list windows, in the given height.
    static std::unique_ptr<CFont> MakeFont(int height)
    {
        auto made = std::make_unique<CFont>();
        diagnostics::CreateProgramFont(*made, height);
        return made;
    }
    std::unique_ptr<Bar> MakeBar(int mode, Bar* previous = nullptr, CFont* font = nullptr)
    {
        return std::make_unique<Bar>(0, 48, 132, 64, &m_window, font ? font : m_font.get(), previous, mode);
    }
    // The bar's 16 rows of the LCD.
    mfc::Surface BarPixels() const { return LcdArea(RECT{0, 48, 132, 64}); }

    CWnd m_window;
    std::unique_ptr<CFont> m_font;
};

int Width(const RECT& r)
{
    return r.right - r.left;
}

// In a row: each pair's text, 2 pixels and its icon when it has one, 4
// pixels between pairs, and 4 more after the band's end before it repeats.
// Fitting: the left pair at the left edge, the right pair at the right edge,
// a centre pair midway between them, and the band as wide as the bar.
TEST_F(KeyHintBar, LaysOutEachModeInARowOrFittingTheBar)
{
    const auto smallFont = MakeFont(6);
    const struct {
        const char* what;
        int mode;
        CFont* font;
        bool fits;
        int iconWidths[3]; // left, centre, right
    } cases[] = {
        {"mode 0 overflows", 0, nullptr, false, {0, 9, 15}},
        {"mode 1 overflows", 1, nullptr, false, {0, 16, 15}},
        {"mode 1 in a small font fits", 1, smallFont.get(), true, {0, 16, 15}},
        {"mode 2 fits, empty centre", 2, nullptr, true, {0, 0, 9}},
        {"mode 3 fits, left icon", 3, nullptr, true, {15, 0, 9}},
        {"mode 7 fits, only the right pair", 7, nullptr, true, {0, 0, 9}},
    };
    for (const auto& c : cases) {
        const auto bar = MakeBar(c.mode, nullptr, c.font);
        const RECT& leftText = bar->GetElementRect(Bar::LEFT_TEXT);
        const RECT& leftIcon = bar->GetElementRect(Bar::LEFT_ICON);
        const RECT& centreText = bar->GetElementRect(Bar::CENTRE_TEXT);
        const RECT& centreIcon = bar->GetElementRect(Bar::CENTRE_ICON);
        const RECT& rightText = bar->GetElementRect(Bar::RIGHT_TEXT);
        const RECT& rightIcon = bar->GetElementRect(Bar::RIGHT_ICON);
        const auto gap = [](const RECT& icon) { return Width(icon) > 0 ? 2 : 0; };
        EXPECT_EQ(Width(leftIcon), c.iconWidths[0]) << c.what;
        EXPECT_EQ(Width(centreIcon), c.iconWidths[1]) << c.what;
        EXPECT_EQ(Width(rightIcon), c.iconWidths[2]) << c.what;
        EXPECT_EQ(leftText.left, 0) << c.what;
        EXPECT_EQ(leftIcon.left, leftText.right + gap(leftIcon)) << c.what;
        EXPECT_EQ(centreIcon.left, centreText.right + gap(centreIcon)) << c.what;
        EXPECT_EQ(rightIcon.left, rightText.right + gap(rightIcon)) << c.what;
        for (const RECT* r : {&leftText, &leftIcon, &centreText, &centreIcon, &rightText, &rightIcon}) {
            EXPECT_EQ(r->top, 0) << c.what;
            EXPECT_EQ(r->bottom, 16) << c.what;
        }
        if (c.fits) {
            EXPECT_EQ(rightIcon.right, 132) << c.what;
            EXPECT_EQ(bar->GetBandWidth(), 132) << c.what;
            if (Width(centreText) + Width(centreIcon) > 0) {
                const int before = centreText.left - leftIcon.right;
                const int after = rightText.left - centreIcon.right;
                EXPECT_LE(std::abs(before - after), 1) << c.what << ": the centre pair lies midway";
                EXPECT_GT(before, 0) << c.what;
            }
        } else {
            EXPECT_EQ(centreText.left, leftIcon.right + 4) << c.what;
            EXPECT_EQ(rightText.left, centreIcon.right + 4) << c.what;
            EXPECT_GT(rightIcon.right, 132) << c.what;
            EXPECT_EQ(bar->GetBandWidth(), rightIcon.right + 4) << c.what;
        }
        EXPECT_EQ(bar->MarqueeRuns(), c.mode == 0) << c.what << ": only mode 0 moves";
    }
}

TEST_F(KeyHintBar, ModeZeroRotatesTheBandAPixelEvery150MsAndWrapsSeamlessly)
{
    const auto bar = MakeBar(0);
    RunUntilIdle();
    EXPECT_TRUE(LcdMatches("bar_mode0.png"));
    const int band = bar->GetBandWidth();

    // The band, column by column, as the bar's left column shows it.
    mfc::Surface ring(band, 16);
    for (int step = 0; step < band; ++step) {
        ASSERT_EQ(bar->GetBandOffset(), step);
        const mfc::Surface shown = BarPixels();
        for (int y = 0; y < 16; ++y) ring.SetPixel(step, y, shown.GetPixel(0, y));
        Advance(150ms);
    }
    EXPECT_EQ(bar->GetBandOffset(), 0) << "a whole turn of the band";
    // Wherever the band stands, the bar shows the ring from there on.
    for (int offset : {0, 1, band - 132, band - 60, band - 1}) {
        while (bar->GetBandOffset() != offset) Advance(150ms);
        const mfc::Surface shown = BarPixels();
        for (int x = 0; x < 132; ++x)
            for (int y = 0; y < 16; ++y)
                ASSERT_EQ(shown.GetPixel(x, y), ring.GetPixel((offset + x) % band, y))
                    << "offset " << offset << ", column " << x << ", row " << y;
    }
    while (bar->GetBandOffset() != band - 60) Advance(150ms);
    EXPECT_TRUE(LcdMatches("bar_mode0_wrapping.png"));
}

TEST_F(KeyHintBar, MissedStepsAreCaughtUpIn150MsUnits)
{
    const auto bar = MakeBar(0);
    Clock().Advance(460ms);
    EXPECT_TRUE(bar->CatchUpSteps());
    EXPECT_EQ(bar->GetBandOffset(), 3);
    EXPECT_FALSE(bar->CatchUpSteps()) << "10 ms left over";
    Clock().Advance(140ms);
    EXPECT_TRUE(bar->CatchUpSteps());
    EXPECT_EQ(bar->GetBandOffset(), 4);
}

TEST_F(KeyHintBar, AStaticModeShowsItsHintsAtOnce)
{
    const auto bar = MakeBar(0);
    RunUntilIdle();
    bar->SetHintMode(2);
    RunUntilIdle();
    EXPECT_FALSE(bar->MarqueeRuns());
    EXPECT_TRUE(LcdMatches("bar_mode2.png"));
    const mfc::Surface still = BarPixels();
    Advance(1500ms);
    EXPECT_EQ(BarPixels(), still);
}

// A new bar in the same mode goes on from where the bar below stood and
// stops it; deleting it gives the place back and starts the one below again.
// A bar that left the chain gives nothing back.
TEST_F(KeyHintBar, BarsOfAChainHandTheMarqueeOn)
{
    const auto first = MakeBar(0);
    Advance(450ms);
    ASSERT_EQ(first->GetBandOffset(), 3);

    auto second = MakeBar(0, first.get());
    EXPECT_EQ(second->GetBandOffset(), 3);
    EXPECT_FALSE(first->MarqueeRuns());
    Advance(300ms);
    EXPECT_EQ(second->GetBandOffset(), 5);
    EXPECT_EQ(first->GetBandOffset(), 3);
    second.reset();
    EXPECT_EQ(first->GetBandOffset(), 5);
    EXPECT_TRUE(first->MarqueeRuns());

    auto other = MakeBar(2, first.get());
    EXPECT_FALSE(first->MarqueeRuns()) << "any bar on top takes the marquee";
    other.reset();
    EXPECT_EQ(first->GetBandOffset(), 5) << "a bar in another mode hands no place back";
    EXPECT_TRUE(first->MarqueeRuns());

    auto leaving = MakeBar(0, first.get());
    Advance(300ms);
    leaving->LeaveChain();
    leaving.reset();
    EXPECT_FALSE(first->MarqueeRuns()) << "the bar below stays still";
    EXPECT_EQ(first->GetBandOffset(), 5);
}

// While another program holds the LCD the bar neither steps nor paints, and
// the loop does not spin; a holder that lets go or dies blocks nothing more.
TEST_F(KeyHintBar, WhileAnotherProgramHoldsTheLcdNothingMovesOrPaints)
{
    const auto bar = MakeBar(0);
    RunUntilIdle();
    for (const bool killed : {false, true}) {
        const int offset = bar->GetBandOffset();
        const mfc::Surface before = BarPixels();
        testkit::MutexHolder otherProgram(mfc::kLcdLockName);
        ASSERT_TRUE(otherProgram.Holding());
        bar->Invalidate();
        const unsigned long refusedBefore = wince::NamedMutexTimeouts(mfc::kLcdLockName);
        Advance(1500ms);
        EXPECT_EQ(bar->GetBandOffset(), offset) << killed;
        EXPECT_EQ(BarPixels(), before) << killed;
        EXPECT_EQ(wince::NamedMutexTimeouts(mfc::kLcdLockName) - refusedBefore, 11u)
            << "ten ticks and one paint asked once each";

        killed ? otherProgram.Kill() : otherProgram.Release();
        // The paint skipped for the lock comes once the loop hears that the
        // lock is free, in real time; until then a tick may find the lock
        // still being looked at.
        for (int i = 0; i < 2000 && bar->GetUpdateRect(nullptr); ++i) {
            RunUntilIdle();
            std::this_thread::sleep_for(1ms);
        }
        Advance(150ms);
        EXPECT_EQ(bar->GetBandOffset(), offset + 1) << killed;
        EXPECT_NE(BarPixels(), before) << killed;
    }
    EXPECT_TRUE(testkit::FreeForAnotherThread(mfc::kLcdLockName)) << "the bar kept the lock";
}

} // namespace
} // namespace diagnostics_test
