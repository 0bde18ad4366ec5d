#include "console/HeadlessFrontEnd.h"

#include "mfc/CDC.h"
#include "mfc/CWnd.h"
#include "mfc/Screen.h"
#include "mfc/SurfacePng.h"

#include <gtest/gtest.h>

namespace {

// Paints a bar across the LCD, one row further down for each key it gets.
class BarOnKeys : public CWnd {
public:
    int row = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN && wParam == VK_DOWN) {
            CDC dc;
            dc.AttachSurface(mfc::Screen(), POINT{0, 0}, RECT{0, 0, mfc::kLcdWidth, mfc::kLcdHeight});
            dc.FillSolidRect(0, row++, mfc::kLcdWidth, 1, RGB(0, 0, 0));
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
    EXPECT_FALSE(frontEnd.Lcd().GetPixel(0, 0)) << "keys wait for the loop";
    EXPECT_EQ(frontEnd.RunUntilIdle(), mfc::LoopEnd::Idle);
    EXPECT_EQ(window.row, 2);
    EXPECT_TRUE(frontEnd.Lcd().GetPixel(131, 1));
    EXPECT_FALSE(frontEnd.Lcd().GetPixel(0, 2));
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
