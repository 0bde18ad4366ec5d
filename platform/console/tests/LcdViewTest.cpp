#include "console/LcdView.h"

#include "mfc/Screen.h"
#include "testkit/TerminalScreen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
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
    // Quadrants: the frame's 34 rows, the help line and the status line;
    // braille: the frame's 18 rows and the help line. The frame is 68
    // columns wide.
    const struct {
        int rows;
        int columns;
        std::optional<CellShape> shape;
    } cases[] = {
        {36, 68, CellShape::Quadrants}, {35, 80, CellShape::Braille},  {24, 80, CellShape::Braille},
        {19, 68, CellShape::Braille},   {0, 0, CellShape::Braille},    {0, 80, CellShape::Braille},
        {50, 0, CellShape::Quadrants},  {18, 80, std::nullopt},        {40, 67, std::nullopt},
        {20, 50, std::nullopt},         {0, 67, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(console::ShapeForTerminal(c.rows, c.columns), c.shape) << c.rows << " x " << c.columns;
}

// Too small for the drawing, a terminal shows the size it needs, in lines
// that fit its width and rows, and never a piece of the frame.
TEST(LcdView, ATerminalTooSmallAsksForALargerOne)
{
    const mfc::Surface lcd = KnownLcd();
    EXPECT_EQ(console::DrawingLines(lcd, 20, 50),
              (std::vector<std::string>{"The LCD needs a larger terminal: at least 68", "columns and 19 rows. Esc quits."}));
    EXPECT_EQ(console::DrawingLines(lcd, 12, 0),
              std::vector<std::string>{"The LCD needs a larger terminal: at least 68 columns and 19 rows. Esc quits."});
    EXPECT_EQ(console::DrawingLines(lcd, 2, 8), (std::vector<std::string>{"The LCD", "needs a"})) << "cut to its rows";
    EXPECT_EQ(console::DrawingLines(lcd, 3, 3), (std::vector<std::string>{"The", "LCD", "needs"}))
        << "a word wider than the terminal is left for the terminal to cut";

    console::LcdView view(30, 60);
    view.SetStatus("panel: a report");
    const std::string first = view.Update(lcd);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(first.find("\x1b[1;1HThe LCD needs a larger terminal: at least 68 columns and"), std::string::npos);
    EXPECT_EQ(first.find("┌"), std::string::npos);
    EXPECT_EQ(first.find("panel:"), std::string::npos) << "no status line";
    EXPECT_EQ(view.Update(KnownLcd()), "") << "nothing changed";
    EXPECT_EQ(view.RowBelow(), 3);

    view.Resize(30, 68);
    const std::string braille = view.Update(lcd);
    EXPECT_NE(braille.find("\x1b[2J"), std::string::npos) << "drawn whole";
    EXPECT_NE(braille.find("\x1b[2;2H\x1b[30;107m⠑⠛⠀⠒"), std::string::npos);
    EXPECT_NE(braille.find("\x1b[20;1H\x1b[0m\x1b[?7lpanel: a report"), std::string::npos);
}

// The time a report came stands at the right end of the status line, the
// report cut to leave it room; a terminal too narrow for both shows the
// report alone.
TEST(LcdView, AStatusLineEndsWithTheTimeItsReportCame)
{
    struct Case {
        std::string report;
        int columns;
        std::string line;
    };
    const Case cases[] = {
        {"panel: a report", 30, "panel: a report      12:04:31"},
        {"panel: an object off the label", 30, "panel: an object off 12:04:31"},
        {"é\x1b[2J", 20, "é?[2J      12:04:31"},
        {"panel: a report", 10, "panel: a "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(console::StatusLine(c.report, c.columns, "12:04:31"), c.line) << c.report << " in " << c.columns;
    }
    EXPECT_EQ(console::StatusLine("panel: a report", 30), "panel: a report") << "no time given";
}

TEST(LcdView, DrawsEverythingOnceThenOnlyRowsThatChanged)
{
    mfc::Surface lcd = KnownLcd();
    console::LcdView view(40, 80);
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
    console::LcdView view(40, 80);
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
    console::LcdView view(40, 80);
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
