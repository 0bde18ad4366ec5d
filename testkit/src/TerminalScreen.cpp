/*
 * Emulates enough of a terminal to check a text program's output. Feed parses bytes into cursor
 * moves, erases and UTF-8 characters, and writes them into a rows-by-columns grid of one-character
 * strings. Row, Cell and Text read the grid back with 1-based positions. An escape sequence or
 * character cut off at the end of one Feed is kept in m_pending and parsed with the next. Put,
 * LineFeed and the CSI handlers share the cursor, the deferred-wrap flag and auto-wrap, and
 * LcdFrameFault checks a box-drawn LCD frame on such a screen.
 */
#include "testkit/TerminalScreen.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>

namespace testkit {

namespace {

constexpr char kEscape = '\x1b';

// The numbers of a control sequence; missing ones are 0.
std::vector<int> Numbers(std::string_view parameters)
{
    // Splits on ';' until find gives npos, where substr clamps so the last part runs to the end;
    // "" gives {0} and "5;;2" gives {5, 0, 2}.
    std::vector<int> numbers;
    size_t start = 0;
    for (;;) {
        const size_t end = parameters.find(';', start);
        const std::string_view part = parameters.substr(start, end - start);
        numbers.push_back(part.empty() ? 0 : std::atoi(std::string(part).c_str()));
        if (end == std::string_view::npos) return numbers;
        start = end + 1;
    }
}

int NumberOr(const std::vector<int>& numbers, size_t index, int otherwise)
{
    // A 0 counts as missing, so "0A" moves up one row just as "A" does.
    return index < numbers.size() && numbers[index] != 0 ? numbers[index] : otherwise;
}

// Bytes of a UTF-8 character by its first byte.
size_t CharacterLength(unsigned char first)
{
    // Continuation bytes 0x80–0xBF count as 1, so a stray one fills a cell alone.
    return first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
}

} // namespace

TerminalScreen::TerminalScreen(int rows, int columns) : m_rows(rows), m_columns(columns), m_cells(Blank()) {}

TerminalScreen::Grid TerminalScreen::Blank() const
{
    // Every cell starts as a single space.
    return Grid(static_cast<size_t>(m_rows), std::vector<std::string>(static_cast<size_t>(m_columns), " "));
}

void TerminalScreen::Feed(std::string_view output)
{
    // Bytes held back by the previous call come first, so a sequence split across two calls parses
    // whole.
    const std::string data = m_pending + std::string(output);
    m_pending.clear();
    size_t i = 0;
    while (i < data.size()) {
        const unsigned char byte = static_cast<unsigned char>(data[i]);
        if (byte == kEscape) {
            // A lone ESC at the end waits in m_pending for its next byte.
            if (i + 1 >= data.size()) break;
            if (data[i + 1] != '[') {
                // ESC ( and ESC ) carry one more byte; every other two-byte escape is skipped with
                // no effect.
                i += data[i + 1] == '(' || data[i + 1] == ')' ? 3 : 2; // a character set, or ESC 7 and the like
                continue;
            }
            // The final byte of a CSI is the first one in 0x40–0x7E, and the parameter bytes
            // before it are scanned past.
            size_t end = i + 2;
            while (end < data.size() && (data[end] < 0x40 || data[end] > 0x7E)) ++end;
            // An unfinished CSI is kept whole for the next Feed.
            if (end >= data.size()) break;
            const std::string_view parameters(data.data() + i + 2, end - i - 2);
            // A leading '?' marks a private mode, which Private gets without the '?'.
            if (!parameters.empty() && parameters.front() == '?')
                Private(data[end], parameters.substr(1));
            else
                Control(data[end], parameters);
            i = end + 1;
        } else if (byte < 0x20) {
            // Control bytes other than CR, LF and BS are dropped, and BS at column 0 does nothing.
            if (byte == '\r') {
                m_column = 0;
                m_wrapPending = false;
            } else if (byte == '\n') {
                // LF keeps the column, and only CR returns to column 0.
                LineFeed();
            } else if (byte == '\b' && m_column > 0) {
                --m_column;
                m_wrapPending = false;
            }
            ++i;
        } else {
            const size_t length = CharacterLength(byte);
            // A multi-byte character cut off at the end waits in m_pending.
            if (i + length > data.size()) break;
            Put(data.substr(i, length));
            i += length;
        }
    }
    // Whatever was not consumed stays for the next call, and it is empty when everything parsed.
    m_pending = data.substr(i);
}

void TerminalScreen::Put(std::string cell)
{
    // A character written on the last column leaves the cursor there with m_wrapPending set, and
    // only the next character wraps to the next line.
    if (m_wrapPending && m_autoWrap) {
        m_column = 0;
        LineFeed();
    }
    m_wrapPending = false;
    m_cells[static_cast<size_t>(m_row)][static_cast<size_t>(m_column)] = std::move(cell);
    // With auto-wrap off, later characters keep overwriting the last column.
    if (m_column < m_columns - 1)
        ++m_column;
    else
        m_wrapPending = m_autoWrap;
}

// At the bottom row the screen scrolls up.
void TerminalScreen::LineFeed()
{
    m_wrapPending = false;
    if (m_row < m_rows - 1) {
        ++m_row;
        return;
    }
    // Dropping the top row and appending a blank one keeps m_rows rows, with the cursor still on
    // the bottom row.
    m_cells.erase(m_cells.begin());
    m_cells.emplace_back(static_cast<size_t>(m_columns), " ");
}

void TerminalScreen::Erase(int fromColumn, int toColumn)
{
    // Blanks the columns fromColumn up to, but not including, toColumn on the cursor's row.
    for (int column = fromColumn; column < toColumn; ++column)
        m_cells[static_cast<size_t>(m_row)][static_cast<size_t>(column)] = " ";
}

void TerminalScreen::Control(char final, std::string_view parameters)
{
    const std::vector<int> numbers = Numbers(parameters);
    // n is the count for the moves, 1 when it is missing or 0.
    const int n = NumberOr(numbers, 0, 1);
    // Any CSI cancels a pending wrap, even one that is ignored.
    m_wrapPending = false;
    switch (final) {
    case 'H':
    case 'f':
        // Positions are 1-based and clamped: "H" alone gives (0, 0), and "99;99H" on a 24 by 80
        // screen gives (23, 79).
        m_row = std::clamp(NumberOr(numbers, 0, 1) - 1, 0, m_rows - 1);
        m_column = std::clamp(NumberOr(numbers, 1, 1) - 1, 0, m_columns - 1);
        break;
    case 'A':
        m_row = std::max(m_row - n, 0);
        break;
    case 'B':
        m_row = std::min(m_row + n, m_rows - 1);
        break;
    case 'C':
        m_column = std::min(m_column + n, m_columns - 1);
        break;
    case 'D':
        m_column = std::max(m_column - n, 0);
        break;
    case 'G':
        m_column = std::clamp(n - 1, 0, m_columns - 1);
        break;
    case 'K': {
        const int how = NumberOr(numbers, 0, 0);
        // 0 erases from the cursor to the end of the row, 1 from the start of the row through the
        // cursor, and 2 or more the whole row.
        Erase(how == 0 ? m_column : 0, how == 1 ? m_column + 1 : m_columns);
        break;
    }
    case 'J': {
        const int how = NumberOr(numbers, 0, 0);
        const int row = m_row;
        // Steps m_row itself because Erase works on the cursor's row. 0 blanks the rows below, 1
        // the rows above, and 2 or more every row; the cursor's own row is handled after the loop.
        for (m_row = 0; m_row < m_rows; ++m_row) {
            if (how >= 2 || (how == 0 && m_row > row) || (how == 1 && m_row < row)) Erase(0, m_columns);
        }
        m_row = row;
        if (how == 0) Erase(m_column, m_columns);
        if (how == 1) Erase(0, m_column + 1);
        break;
    }
    default: // colours and the rest leave the cells as they are
        break;
    }
}

void TerminalScreen::Private(char final, std::string_view parameters)
{
    // Only set (h) and reset (l) are handled.
    if (final != 'h' && final != 'l') return;
    const bool set = final == 'h';
    for (const int mode : Numbers(parameters)) {
        if (mode == 7) {
            // Mode 7 switches auto-wrap.
            m_autoWrap = set;
        } else if (mode == 1049 && set) {
            // Entering the alternate screen saves the grid and cursor and shows a blank grid, and
            // a second entry overwrites what was saved.
            m_mainScreen = m_cells;
            m_mainCursor = {m_row, m_column};
            m_cells = Blank();
        } else if (mode == 1049 && !m_mainScreen.empty()) {
            m_cells = std::move(m_mainScreen);
            m_mainScreen.clear();
            m_row = m_mainCursor.first;
            m_column = m_mainCursor.second;
        }
    }
}

std::string TerminalScreen::Row(int row) const
{
    std::string text;
    // A row out of range gives an empty string, and a row in range gives m_columns characters,
    // which may be more bytes.
    if (row < 1 || row > m_rows) return text;
    for (const std::string& cell : m_cells[static_cast<size_t>(row - 1)]) text += cell;
    return text;
}

std::string TerminalScreen::Cell(int row, int column) const
{
    if (row < 1 || row > m_rows || column < 1 || column > m_columns) return {};
    return m_cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
}

std::string TerminalScreen::Text() const
{
    std::string text;
    for (int row = 1; row <= m_rows; ++row) text += Row(row) + "\n";
    return text;
}

namespace {

constexpr int kFrameCells = 66; // 132 pixels, two a cell

// A quadrant block, a blank among them, or a braille pattern.
bool IsLcdCell(const std::string& cell)
{
    static const std::string kQuadrants[] = {" ", "▗", "▖", "▄", "▝", "▐", "▞", "▟",
                                             "▘", "▚", "▌", "▙", "▀", "▜", "▛", "█"};
    // Checks the first two bytes of a three-byte UTF-8 character against the lead bytes of the
    // braille block.
    const bool braille = cell.size() == 3 && static_cast<unsigned char>(cell[0]) == 0xE2 &&
                         (static_cast<unsigned char>(cell[1]) & 0xFC) == 0xA0;
    return braille || std::find(std::begin(kQuadrants), std::end(kQuadrants), cell) != std::end(kQuadrants);
}

} // namespace

std::string LcdFrameFault(const TerminalScreen& screen, int cellRows)
{
    // The frame holds cellRows inner rows between the top and bottom borders, so the bottom border
    // is row cellRows + 2.
    const int bottom = cellRows + 2;
    const auto border = [&](int row, const char* left, const char* right) {
        // Columns 2 through 67 must be horizontal lines, with the given corners at columns 1 and
        // 68.
        for (int column = 2; column <= kFrameCells + 1; ++column)
            if (screen.Cell(row, column) != "─") return false;
        return screen.Cell(row, 1) == left && screen.Cell(row, kFrameCells + 2) == right;
    };
    if (!border(1, "┌", "┐")) return "the top border is broken: " + screen.Row(1);
    if (!border(bottom, "└", "┘")) return "the bottom border is broken: " + screen.Row(bottom);
    for (int row = 2; row < bottom; ++row) {
        // Each inner row needs sides at columns 1 and 68 and nothing but LCD cells between them.
        if (screen.Cell(row, 1) != "│" || screen.Cell(row, kFrameCells + 2) != "│")
            return "row " + std::to_string(row) + " lost a side: " + screen.Row(row);
        for (int column = 2; column <= kFrameCells + 1; ++column)
            if (!IsLcdCell(screen.Cell(row, column)))
                return "row " + std::to_string(row) + " holds \"" + screen.Cell(row, column) + "\": " + screen.Row(row);
    }
    // rfind at position 0 tests for a prefix, so the row below the frame must begin with the help
    // text.
    if (screen.Row(bottom + 1).rfind("↑ ↓ ← → arrows", 0) != 0) return "no help line: " + screen.Row(bottom + 1);
    // An empty string means there is no fault.
    return {};
}

} // namespace testkit
