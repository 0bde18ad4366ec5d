/*
 * Tests a front end that runs with no terminal. While it lives, it installs its own LCD surface as
 * the screen and gives the previous one back when it ends. Key presses are queued and reach the
 * focused window only when the loop runs. The LCD can be read as pixels, as text, or as a saved
 * PNG.
 */
#include "console/HeadlessFrontEnd.h"

#include "mfc/CWnd.h"
#include "mfc/Screen.h"
#include "mfc/SurfacePng.h"
#include "mfc/WindowDC.h"

#include <gtest/gtest.h>

namespace {

// Shows one bar across the LCD for each Down key it got.
class BarOnKeys : public CWnd {
public:
    // Counts the Down keys received, and it is also the height in pixels of the bar that is
    // painted.
    int rows = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN && wParam == VK_DOWN) {
            ++rows;
            Invalidate();
        }
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            // Each Down key adds one pixel row across the full LCD width, so two keys fill rows 0
            // and 1, and (131, 1) is set while (0, 2) is not.
            dc.FillSolidRect(0, 0, mfc::kLcdWidth, rows, RGB(0, 0, 0));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(HeadlessFrontEnd, QueuedKeysReachTheWindowsAndTheLcdCanBeRead)
{
    mfc::ResetWindowSystem();
    console::HeadlessFrontEnd frontEnd;
    EXPECT_EQ(&mfc::Screen(), &frontEnd.Lcd());
    BarOnKeys window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0));
    window.SetFocus();

    frontEnd.PressKey(VK_DOWN);
    frontEnd.PressKey(VK_DOWN);
    // Nothing is drawn yet, because PressKey only queues the keys until RunUntilIdle runs the
    // loop.
    EXPECT_FALSE(frontEnd.Lcd().GetPixel(0, 0)) << "keys wait for the loop";
    EXPECT_EQ(frontEnd.RunUntilIdle(), mfc::LoopEnd::Idle);
    EXPECT_EQ(window.rows, 2);
    EXPECT_TRUE(frontEnd.Lcd().GetPixel(131, 1));
    EXPECT_FALSE(frontEnd.Lcd().GetPixel(0, 2));
    // The text form has one character per pixel, with '#' for a set pixel, so the first row is 132
    // '#' characters plus a newline, which makes 133 characters.
    EXPECT_EQ(frontEnd.LcdText().substr(0, 133), std::string(132, '#') + "\n");

    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "headless-lcd.png";
    ASSERT_TRUE(frontEnd.SaveLcd(file));
    EXPECT_EQ(mfc::LoadPng(file), frontEnd.Lcd());
    window.DestroyWindow();
    mfc::ResetWindowSystem();
}

TEST(HeadlessFrontEnd, GivesTheLcdBackWhenItEnds)
{
    mfc::Surface* before = &mfc::Screen();
    {
        console::HeadlessFrontEnd frontEnd;
        EXPECT_NE(&mfc::Screen(), before);
    }
    EXPECT_EQ(&mfc::Screen(), before);
}

} // namespace
