// The LCD drawn in a terminal: each character cell shows 2 x 2 pixels as a
// quadrant block, or 2 x 4 as a braille pattern where the terminal is short,
// black on white inside a frame, with a help line naming the keys and under
// it a status line, the last thing the program reported; black on grey
// while the display's backlight is off. A terminal too small for even the
// braille drawing shows, in its place, the size it needs.
#pragma once

#include "mfc/Surface.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

enum class CellShape { Quadrants, Braille };

// The cell shape whose frame and help line fit a terminal of that many rows
// and columns (0: unknown), quadrant blocks where the status line fits too;
// none where even braille does not fit.
std::optional<CellShape> ShapeForTerminal(int rows, int columns);

// A line the program reported, as the status line shows it in a terminal of
// that many columns (0: unknown): cut to fit, control characters shown as
// "?" (tabs as blanks), bytes that are no UTF-8 read as Windows-1252. The
// time it was written, when given, stands at the right end, so that an old
// report does not read as a current fault.
std::string StatusLine(std::string_view report, int columns, std::string_view written = {});

// The characters (UTF-8) of one row of cells of a picture.
std::string CellRow(const mfc::Surface& picture, CellShape shape, int cellRow);
int CellRows(const mfc::Surface& picture, CellShape shape);

// The lines a terminal of that many rows and columns (0: unknown) shows for
// a picture, as they read on the screen, without colours: the frame with the
// picture's cells, then the help line; or, where the drawing does not fit,
// the lines asking for a larger terminal.
std::vector<std::string> DrawingLines(const mfc::Surface& picture, int rows, int columns);

class LcdView {
public:
    // A view for a terminal of that many rows and columns (0: unknown).
    LcdView(int rows, int columns);

    // What brings the terminal up to date with lcd: all of it the first time
    // and after Invalidate or a new size, then only the rows of cells that
    // changed; empty when nothing did.
    std::string Update(const mfc::Surface& lcd);
    void Invalidate() { m_drawn = mfc::Surface(); }
    // The terminal's new size: the drawing that fits it is drawn whole.
    void Resize(int rows, int columns);
    std::optional<CellShape> Shape() const { return m_shape; }
    // The LCD dimmed, as it shows without its backlight.
    void SetDimmed(bool dimmed);
    // The status line's text, as StatusLine made it: drawn with the next
    // update when it changed, where the terminal has a row for it.
    void SetStatus(const std::string& line);
    // The terminal row below what the view draws.
    int RowBelow() const;

private:
    std::string DrawAll(const mfc::Surface& lcd);
    std::string DrawTooSmall() const;
    std::string DrawRow(const mfc::Surface& lcd, int cellRow) const;
    std::string DrawStatus();
    // The terminal row of the status line, just below the help line.
    int StatusRow() const;
    bool StatusFits() const;

    int m_rows;
    int m_columns;
    std::optional<CellShape> m_shape;
    bool m_dimmed = false;
    mfc::Surface m_drawn; // what the terminal shows
    std::string m_status;
    bool m_statusDrawn = true;
};

} // namespace console
