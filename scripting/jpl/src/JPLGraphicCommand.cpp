// The JPL graphics command: circles and ellipses, rectangles and horizontal
// lines, outlined with a pen of two fifths of the line width.
#include "CJPLParser.h"

#include "JPLNumbers.h"
#include "wince/Excerpt.h"

#include <algorithm>

namespace {

// Line widths in dots are clamped to this range before the pen is derived: a width of 0 becomes 1
// and 5000 becomes 1500, giving a pen of 600.
constexpr int kMinLineWidth = 1;
constexpr int kMaxLineWidth = 1500;
// Beyond this the second radius of an ellipse is taken as the first.
constexpr long long kMaxRadius = 50000;

// Clamps a width in dots to kMinLineWidth..kMaxLineWidth.
int LineWidth(int dots)
{
    return std::clamp(dots, kMinLineWidth, kMaxLineWidth);
}

// Integer division gives two fifths rounded down, with 1 as the floor: 10 gives 4, 3 gives 1 (6 /
// 5), and 1 gives 0, raised to 1.
CString PenWidth(int lineWidth)
{
    CString pen;
    pen.Format(L"%d", std::max(1, lineWidth * 2 / 5));
    return pen;
}

// Goes through double so that WholeNumberText clamps it to int: a size past int's limit is written
// as 2147483647.
CString Whole(long long value)
{
    return jpl::WholeNumberText(static_cast<double>(value));
}

} // namespace

// The shape is the first character of the field after the rotation, compared case-sensitively, so
// "c" is refused as unsupported just like "X".
void CJPLParser::MakeGraphic(JPLFields& fields, const CString& line)
{
    if (!HasField(fields, 5, line)) {
        return;
    }
    const int first = ObjectValueStart(fields);
    // An empty shape field yields L'\0', which falls to the default branch rather than indexing an
    // empty string.
    switch (fields[first + 3].IsEmpty() ? L'\0' : fields[first + 3][0]) {
    case L'C':
        MakeCircle(fields, first, line);
        break;
    case L'R':
        MakeRectangle(fields, first, line);
        break;
    case L'L':
        MakeLine(fields, first, line);
        break;
    default:
        Log(L"Unsupported graphic shape: " + wince::Excerpt(line.str()));
        break;
    }
}

// The splitter keeps the colon on the value after the shape letter, so "C:50" arrives as "C" and
// ":50"; this turns ":50" into "50".
CString CJPLParser::ShapeValue(const JPLFields& fields, int index)
{
    // The shape letter is written with a colon before its first value.
    CString value = fields[index];
    value.Remove(L':');
    return value;
}

// The outline is centred on x, y, and the radii are cut by half the line width. With radius 50 and
// width 10: a = 45, left = 100 - 45 = 55, size 2 * 45 + 1 = 91, pen 4.
void CJPLParser::MakeCircle(const JPLFields& fields, int first, const CString& line)
{
    if (!HasField(fields, first + 6, line)) {
        return;
    }
    const long long x = DotsInt(fields[first]);
    const long long y = DotsInt(fields[first + 1]);
    const long long radiusX = DotsInt(ShapeValue(fields, first + 4));
    const long long radiusY = DotsInt(fields[first + 5]);
    const int lineWidth = LineWidth(DotsInt(fields[first + 6]));
    // The radii reach the middle of the outline.
    const long long a = radiusX - lineWidth * 4 / 8;
    long long b = radiusY - lineWidth * 4 / 8;
    // A second radius of 0 or past kMaxRadius makes a circle. With 60000, b falls back to a, and
    // the result matches a second radius of 0.
    if (b < 1 || b > kMaxRadius) {
        b = a;
    }
    // Checked after the fallback, since b may have taken a. Radius 5 with width 10 gives a = 0 and
    // is refused, as is radius 3 (a = -2).
    if (a < 1) {
        Log(L"Circle not drawn, its radius is at most half its line width: " + wince::Excerpt(line.str()));
        return;
    }
    const long long left = x - a;
    const long long top = y - b;
    // With x = 10 and radius 50, left = 10 - 45 = -35 and the circle is refused rather than
    // clipped.
    if (left < 0 || top < 0) {
        Log(L"Circle not drawn, it would reach past the label's left or top edge: " + wince::Excerpt(line.str()));
        return;
    }
    // long long keeps 2 * a + 1 from overflowing when a is near int's limit; Whole then clamps the
    // result.
    Append(LC_SHAPE, {L"CIRCLE", Whole(left), Whole(top), Whole(2 * a + 1), Whole(2 * b + 1), PenWidth(lineWidth), L"0",
                      L"0", L"NONE", fields[first + 2]});
}

// Position and size pass through Dots unchanged in form; only the line width is clamped and turned
// into a pen.
void CJPLParser::MakeRectangle(const JPLFields& fields, int first, const CString& line)
{
    if (!HasField(fields, first + 6, line)) {
        return;
    }
    const int lineWidth = LineWidth(DotsInt(fields[first + 6]));
    Append(LC_SHAPE, {L"RECTANGLE", Dots(fields[first]), Dots(fields[first + 1]), Dots(ShapeValue(fields, first + 4)),
                      Dots(fields[first + 5]), PenWidth(lineWidth), L"0", L"0", L"NONE", fields[first + 2]});
}

// The line runs from x to x plus its length, both in dots, at the same y.
void CJPLParser::MakeLine(const JPLFields& fields, int first, const CString& line)
{
    if (!HasField(fields, first + 5, line)) {
        return;
    }
    const CString x = Dots(fields[first]);
    const CString y = Dots(fields[first + 1]);
    // The sum is truncated to a whole dot: 100 + 200.9 gives 300.
    const CString x2 = jpl::WholeNumberText(jpl::NumberOf(x) + jpl::NumberOf(Dots(ShapeValue(fields, first + 4))));
    const int lineWidth = LineWidth(DotsInt(fields[first + 5]));
    // Lines are horizontal; the rotation is not applied to them.
    Append(LC_LINE, {x, y, x2, y, PenWidth(lineWidth)});
}
