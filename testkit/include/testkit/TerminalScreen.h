// What a terminal of a given size shows after it has taken a program's
// output: the escape sequences the front end writes (cursor moves, erasing,
// the alternate screen, line wrap on or off) applied to a grid of character
// cells, so that a test reads the screen row by row as a person sees it.
// Colours and the cursor's visibility are taken and not kept.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testkit {

class TerminalScreen {
public:
    TerminalScreen(int rows, int columns);

    void Feed(std::string_view output);
    // Row 1 is the top row, as the terminal counts; its cells in UTF-8,
    // blank cells as blanks.
    std::string Row(int row) const;
    // One cell; column 1 is the leftmost.
    std::string Cell(int row, int column) const;
    // Every row, one a line, for a failure's message.
    std::string Text() const;

private:
    using Grid = std::vector<std::vector<std::string>>;

    void Put(std::string cell);
    void LineFeed();
    void Control(char final, std::string_view parameters);
    void Private(char final, std::string_view parameters);
    void Erase(int fromColumn, int toColumn);
    Grid Blank() const;

    int m_rows;
    int m_columns;
    Grid m_cells;
    Grid m_mainScreen; // kept while the alternate screen shows, with its cursor
    std::pair<int, int> m_mainCursor{0, 0};
    int m_row = 0;
    int m_column = 0;
    bool m_wrapPending = false;
    bool m_autoWrap = true;
    std::string m_pending; // an escape sequence or UTF-8 character not whole yet
};

// What is wrong with the LCD's frame as the terminal front end draws it at
// the top of the screen, cellRows rows of cells high (32 of quadrant blocks,
// 16 of braille), the help line under it: a border broken or a cell that
// holds anything but the LCD's pixels (a report written over it); empty
// when the frame is whole.
std::string LcdFrameFault(const TerminalScreen& screen, int cellRows);

} // namespace testkit
