// The word wrap of the message and pop-up dialogs: a message becomes lines
// no wider than the box they are drawn in, paragraphs split at "\r\n", three
// lines to a page (or as many as a dialog shows), the last line of each page
// narrower to leave room for the page arrows.
#pragma once

#include "mfc/CString.h"

class CDC;

#include <functional>
#include <string_view>
#include <vector>

namespace tovra {

// The width of a text in pixels, in the font the lines are drawn in.
using TextMeasure = std::function<int(std::wstring_view text)>;

// Widths in the font selected in dc.
TextMeasure MeasureIn(const CDC& dc);

struct LineWidths {
    int line;     // every line but the last of a page
    int lastLine; // the last line of a page: 3, 6, 9, ... of pages of three
};

constexpr int LINES_PER_PAGE = 3;

// Wraps message into lines, each measured without the blank at its end.
// Inside the text one to three line breaks in a
// row start one new line, four to six add one empty line, and so on; a text
// that ends in two to four line breaks gets one empty last line. A paragraph
// that does not fit is filled word by word (a word keeps its blank); a word
// wider than the line stands alone on its line. A lone carriage return or
// line feed counts as a blank. No word is ever dropped.
std::vector<CString> WrapMessageLines(const CString& message, const TextMeasure& measure, LineWidths widths,
                                      int linesPerPage = LINES_PER_PAGE);

// Pages of linesPerPage lines, rounded up.
int PagesOfLines(int lineCount, int linesPerPage = LINES_PER_PAGE);

} // namespace tovra
