#include "console/LcdView.h"

#include "mfc/Screen.h"
#include "wince/Utf8.h"

#include <algorithm>
#include <cstring>

namespace console {

namespace {

// Quadrant blocks by their pixels: top left, top right, bottom left, bottom
// right, from the high bit.
const char* const kQuadrants[16] = {" ", "▗", "▖", "▄", "▝", "▐", "▞", "▟",
                                    "▘", "▚", "▌", "▙", "▀", "▜", "▛", "█"};

// Braille dots 1 to 8 by pixel: column 0 rows 0-2 are dots 1-3, column 1
// rows 0-2 dots 4-6, row 3 dots 7 and 8.
constexpr int kBrailleBit[4][2] = {{0, 3}, {1, 4}, {2, 5}, {6, 7}};

constexpr const char* kLcdColours = "\x1b[30;107m";       // black on white
constexpr const char* kDimmedLcdColours = "\x1b[30;100m"; // black on grey
constexpr const char* kPlain = "\x1b[0m";
constexpr const char* kHelp = "↑ ↓ ← → arrows   Enter = Return   F2 = Menu   Esc = quit";
// The status line is written with the line wrap off, so that no text, however
// wide its characters, can run on into the next row or scroll the screen.
constexpr const char* kNoWrap = "\x1b[?7l";
constexpr const char* kWrap = "\x1b[?7h";
constexpr const char* kEraseRest = "\x1b[K";
// Where the terminal's width is unknown.
constexpr int kDefaultColumns = 80;
// The frame's width: a cell for two pixels, and a border at each side.
constexpr int kFrameColumns = (mfc::kLcdWidth + 1) / 2 + 2;

int CellHeight(CellShape shape)
{
    return shape == CellShape::Quadrants ? 2 : 4;
}

// The rows of the frame with the LCD's cells, and the help line.
int DrawnRows(CellShape shape)
{
    return (mfc::kLcdHeight + CellHeight(shape) - 1) / CellHeight(shape) + 3;
}

std::string MoveTo(int row, int column)
{
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string Repeat(const char* text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

std::string FrameTop(int columns)
{
    return "┌" + Repeat("─", columns) + "┐";
}

std::string FrameBottom(int columns)
{
    return "└" + Repeat("─", columns) + "┘";
}

int CellColumns(const mfc::Surface& picture)
{
    return (picture.Width() + 1) / 2;
}

bool RowsEqual(const mfc::Surface& a, const mfc::Surface& b, int y)
{
    return std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.Stride())) == 0;
}

} // namespace

std::optional<CellShape> ShapeForTerminal(int rows, int columns)
{
    // Cut at the right, the frame's rows would wrap and break it up.
    if (columns > 0 && columns < kFrameColumns) return std::nullopt;
    if (rows > DrawnRows(CellShape::Quadrants)) return CellShape::Quadrants;
    if (rows <= 0 || rows >= DrawnRows(CellShape::Braille)) return CellShape::Braille;
    return std::nullopt;
}

namespace {

// What a terminal too small for the drawing shows in its place: the size it
// needs, worded to its width (80 columns where unknown) and cut to its rows.
std::vector<std::string> TooSmallLines(int rows, int columns)
{
    const std::string request = "The LCD needs a larger terminal: at least " + std::to_string(kFrameColumns) +
                                " columns and " + std::to_string(DrawnRows(CellShape::Braille)) +
                                " rows. Esc quits.";
    const size_t width = static_cast<size_t>(columns > 0 ? columns : kDefaultColumns);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < request.size() && (rows <= 0 || lines.size() < static_cast<size_t>(rows))) {
        // Broken at the last blank that fits; a word wider than the terminal
        // is cut by it.
        size_t end = request.size();
        if (end - start > width) {
            end = request.rfind(' ', start + width);
            if (end == std::string::npos || end <= start) end = request.find(' ', start);
            if (end == std::string::npos) end = request.size();
        }
        lines.push_back(request.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

std::string StatusLine(std::string_view report, int columns, std::string_view written)
{
    size_t room = static_cast<size_t>(std::max((columns > 0 ? columns : kDefaultColumns) - 1, 0));
    const std::string when = written.empty() ? std::string() : " " + std::string(written);
    const bool timed = !when.empty() && when.size() < room;
    if (timed) room -= when.size();
    std::wstring text = wince::FromUtf8(report);
    if (text.size() > room) text.resize(room);
    // A control character (an escape sequence in a file's name) would act on
    // the terminal: it shows as a mark instead.
    for (wchar_t& c : text) {
        if (c == L'\t') c = L' ';
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = L'?';
    }
    if (timed) text.resize(room, L' ');
    return wince::ToUtf8(text) + (timed ? when : std::string());
}

int CellRows(const mfc::Surface& picture, CellShape shape)
{
    return (picture.Height() + CellHeight(shape) - 1) / CellHeight(shape);
}

std::string CellRow(const mfc::Surface& picture, CellShape shape, int cellRow)
{
    std::string out;
    const int top = cellRow * CellHeight(shape);
    for (int x = 0; x < picture.Width(); x += 2) {
        if (shape == CellShape::Quadrants) {
            const int index = picture.GetPixel(x, top) << 3 | picture.GetPixel(x + 1, top) << 2 |
                              picture.GetPixel(x, top + 1) << 1 | picture.GetPixel(x + 1, top + 1);
            out += kQuadrants[index];
        } else {
            char32_t dots = 0;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (picture.GetPixel(x + dx, top + dy)) dots |= 1u << kBrailleBit[dy][dx];
            wince::AppendUtf8(out, 0x2800 + dots);
        }
    }
    return out;
}

std::vector<std::string> DrawingLines(const mfc::Surface& picture, int rows, int columns)
{
    const std::optional<CellShape> shape = ShapeForTerminal(rows, columns);
    if (!shape) return TooSmallLines(rows, columns);
    std::vector<std::string> lines{FrameTop(CellColumns(picture))};
    for (int r = 0; r < CellRows(picture, *shape); ++r) lines.push_back("│" + CellRow(picture, *shape, r) + "│");
    lines.push_back(FrameBottom(CellColumns(picture)));
    lines.push_back(kHelp);
    return lines;
}

LcdView::LcdView(int rows, int columns)
    : m_rows(rows), m_columns(columns), m_shape(ShapeForTerminal(rows, columns))
{
}

void LcdView::Resize(int rows, int columns)
{
    m_rows = rows;
    m_columns = columns;
    m_shape = ShapeForTerminal(rows, columns);
    Invalidate();
}

void LcdView::SetDimmed(bool dimmed)
{
    if (dimmed != m_dimmed) Invalidate();
    m_dimmed = dimmed;
}

void LcdView::SetStatus(const std::string& line)
{
    if (line == m_status) return;
    m_status = line;
    m_statusDrawn = false;
}

int LcdView::StatusRow() const
{
    return DrawnRows(*m_shape) + 1;
}

// A terminal too short for the status line keeps the report in the log
// only: drawn at its last row, the line would cover the LCD's.
bool LcdView::StatusFits() const
{
    return m_shape && (m_rows <= 0 || StatusRow() <= m_rows);
}

int LcdView::RowBelow() const
{
    return m_shape ? StatusRow() + 1 : static_cast<int>(TooSmallLines(m_rows, m_columns).size()) + 1;
}

std::string LcdView::DrawStatus()
{
    m_statusDrawn = true;
    if (!StatusFits()) return {};
    return MoveTo(StatusRow(), 1) + kPlain + kNoWrap + m_status + kEraseRest + kWrap;
}

std::string LcdView::DrawRow(const mfc::Surface& lcd, int cellRow) const
{
    return MoveTo(cellRow + 2, 2) + (m_dimmed ? kDimmedLcdColours : kLcdColours) + CellRow(lcd, *m_shape, cellRow) +
           kPlain;
}

std::string LcdView::DrawAll(const mfc::Surface& lcd)
{
    const int rows = CellRows(lcd, *m_shape);
    std::string out = "\x1b[H\x1b[2J" + MoveTo(1, 1) + FrameTop(CellColumns(lcd));
    for (int r = 0; r < rows; ++r) out += MoveTo(r + 2, 1) + "│" + DrawRow(lcd, r) + "│";
    out += MoveTo(rows + 2, 1) + FrameBottom(CellColumns(lcd));
    out += MoveTo(rows + 3, 1) + kHelp;
    if (!m_status.empty()) out += DrawStatus();
    m_statusDrawn = true;
    return out;
}

std::string LcdView::DrawTooSmall() const
{
    std::string out = std::string("\x1b[H\x1b[2J") + kPlain + kNoWrap;
    const std::vector<std::string> lines = TooSmallLines(m_rows, m_columns);
    for (size_t i = 0; i < lines.size(); ++i) out += MoveTo(static_cast<int>(i) + 1, 1) + lines[i];
    return out + kWrap;
}

std::string LcdView::Update(const mfc::Surface& lcd)
{
    // The loop paints on while the drawing thread draws: what is drawn and
    // what is kept as drawn are one copy, so that a change meanwhile is
    // drawn the next time and never taken for drawn already.
    mfc::Surface now = lcd;
    if (m_drawn.Width() != now.Width() || m_drawn.Height() != now.Height()) {
        std::string out = m_shape ? DrawAll(now) : DrawTooSmall();
        m_drawn = std::move(now);
        return out;
    }
    if (!m_shape) return {};
    std::string out;
    const int height = CellHeight(*m_shape);
    for (int r = 0; r < CellRows(now, *m_shape); ++r) {
        bool changed = false;
        for (int y = r * height; y < std::min(now.Height(), (r + 1) * height) && !changed; ++y)
            changed = !RowsEqual(now, m_drawn, y);
        if (changed) out += DrawRow(now, r);
    }
    if (!out.empty()) m_drawn = std::move(now);
    if (!m_statusDrawn) out += DrawStatus();
    return out;
}

} // namespace console
