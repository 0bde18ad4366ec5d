#include "console/LcdView.h"

#include "mfc/Screen.h"
#include "testkit/TerminalScreen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using console::CellShape;

// An LCD whose first cells hold known patterns.
mfc::Surface KnownLcd()
{
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    lcd.SetPixel(0, 0, true); // cell 0: top left and bottom right
    lcd.SetPixel(1, 1, true);
    lcd.FillSpan(0, 2, 4, mfc::Ink::Black); // cell 1: all four
    lcd.FillSpan(1, 2, 4, mfc::Ink::Black);
    lcd.FillSpan(1, 6, 8, mfc::Ink::Black); // cell 3: the bottom half
    lcd.SetPixel(131, 3, true);             // the last column, fourth row of pixels
    return lcd;
}

TEST(LcdView, QuadrantsShowTwoByTwoPixelsACell)
{
    const mfc::Surface lcd = KnownLcd();
    EXPECT_EQ(console::CellRows(lcd, CellShape::Quadrants), 32);
    const std::string row0 = console::CellRow(lcd, CellShape::Quadrants, 0);
    EXPECT_EQ(row0.substr(0, 10), "▚█ ▄");
    EXPECT_EQ(console::CellRow(lcd, CellShape::Quadrants, 1), std::string(65, ' ') + "▗");
}

TEST(LcdView, BrailleShowsTwoByFourPixelsACell)
{
    const mfc::Surface lcd = KnownLcd();
    EXPECT_EQ(console::CellRows(lcd, CellShape::Braille), 16);
    const std::string row0 = console::CellRow(lcd, CellShape::Braille, 0);
    // Dots 1 and 5; 1, 2, 4 and 5; none; 2 and 5.
    EXPECT_EQ(row0.substr(0, 12), "⠑⠛⠀⠒");
    EXPECT_EQ(row0.substr(row0.size() - 3), "⢀"); // dot 8
}

TEST(LcdView, FitsTheTerminalItIsShownIn)
{
    // The frame's 34 rows, the help line and the status line.
    EXPECT_EQ(console::ShapeForRows(36), CellShape::Quadrants);
    EXPECT_EQ(console::ShapeForRows(35), CellShape::Braille);
    EXPECT_EQ(console::ShapeForRows(24), CellShape::Braille);
    EXPECT_EQ(console::ShapeForRows(0), CellShape::Braille);
}

TEST(LcdView, DrawsEverythingOnceThenOnlyRowsThatChanged)
{
    mfc::Surface lcd = KnownLcd();
    console::LcdView view(CellShape::Quadrants);
    const std::string first = view.Update(lcd);
    EXPECT_NE(first.find("┌" + std::string() + "─"), std::string::npos);
    EXPECT_NE(first.find("Enter = Return"), std::string::npos);
    EXPECT_NE(first.find("\x1b[2;2H\x1b[30;107m▚█ ▄"), std::string::npos);
    EXPECT_EQ(view.Update(lcd), "");

    lcd.SetPixel(10, 9, true); // cell row 4, terminal row 6
    const std::string second = view.Update(lcd);
    EXPECT_NE(second.find("\x1b[6;2H"), std::string::npos);
    EXPECT_EQ(second.find("\x1b[2;2H"), std::string::npos);
    EXPECT_EQ(second.find("┌"), std::string::npos);

    view.Invalidate();
    EXPECT_NE(view.Update(lcd).find("┌"), std::string::npos);
}

TEST(LcdView, ADimmedLcdIsDrawnWholeInGreyAndBackInWhite)
{
    const mfc::Surface lcd = KnownLcd();
    console::LcdView view(CellShape::Quadrants);
    view.Update(lcd);
    view.SetDimmed(true);
    const std::string dimmed = view.Update(lcd);
    EXPECT_NE(dimmed.find("\x1b[2;2H\x1b[30;100m▚█ ▄"), std::string::npos);
    EXPECT_EQ(dimmed.find("\x1b[30;107m"), std::string::npos);
    view.SetDimmed(true);
    EXPECT_EQ(view.Update(lcd), "") << "nothing changed";
    view.SetDimmed(false);
    EXPECT_NE(view.Update(lcd).find("\x1b[2;2H\x1b[30;107m▚█ ▄"), std::string::npos);
}

// The loop paints on while the drawing thread brings the terminal up to
// date: a row that changes meanwhile is drawn again with the next update,
// never taken for drawn while the terminal shows it as it was. The painter
// erases its lines and writes them again, as the status screen does, and
// stops at a moment the update cannot foresee.
TEST(LcdView, ARowThatChangesWhileItIsDrawnIsDrawnAgainNextTime)
{
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    console::LcdView view(CellShape::Quadrants);
    testkit::TerminalScreen screen(40, 80);
    screen.Feed(view.Update(lcd));
    for (int round = 0; round < 50; ++round) {
        std::atomic<bool> painting{true};
        std::thread painter([&] {
            for (int line = 0; painting; line = (line + 1) % 8) {
                lcd.Fill(mfc::Ink::White);
                for (int y = 0; y < mfc::kLcdHeight; ++y) lcd.FillSpan(y, line * 8 + y % 5, line * 8 + 40, mfc::Ink::Black);
            }
        });
        std::string drawn;
        std::atomic<bool> drawing{true};
        std::thread drawer([&] {
            while (drawing) drawn += view.Update(lcd);
        });
        std::this_thread::sleep_for(std::chrono::microseconds(200 + round % 7 * 50));
        painting = false;
        painter.join();
        drawing = false;
        drawer.join();
        screen.Feed(drawn + view.Update(lcd));
        for (int row = 0; row < console::CellRows(lcd, CellShape::Quadrants); ++row)
            ASSERT_TRUE(screen.Row(row + 2).starts_with("│" + console::CellRow(lcd, CellShape::Quadrants, row) + "│"))
                << "round " << round << ", terminal row " << row + 2 << ":\n" << screen.Text();
    }
}

} // namespace
