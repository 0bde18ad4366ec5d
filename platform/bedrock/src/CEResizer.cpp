/*
 * Converts coordinates between the logical screen and the LCD axis by axis, each through one
 * rounded ratio. The logical size starts as the LCD's own, so every conversion leaves values
 * unchanged until AppResolution sets a positive size.
 */
#include "bedrock/CEResizer.h"

#include "mfc/Screen.h"

#include <algorithm>

namespace {

// Until AppResolution, logical and actual pixels are the same.
CSize& Logical()
{
    static CSize logical(mfc::kLcdWidth, mfc::kLcdHeight);
    return logical;
}

// Rounds value * to / from, halves away from zero.
int Scale(int value, int to, int from)
{
    // A non-positive divisor leaves the value as it is instead of dividing by it.
    if (from <= 0) {
        return value;
    }
    // Widened so that value times to cannot overflow int before the division.
    const long long product = static_cast<long long>(value) * to;
    const long long half = from / 2;
    // Scale(5, 3, 2) is (15 + 1) / 2 = 8 and Scale(-5, 3, 2) is (-15 - 1) / 2 = -8, so halves
    // round away from zero on both sides.
    return static_cast<int>(product >= 0 ? (product + half) / from : (product - half) / from);
}

} // namespace

void CEResizer::AppResolution(int width, int height)
{
    // A zero or negative size is ignored, and the previous logical screen stays.
    if (width > 0 && height > 0) {
        Logical() = CSize(width, height);
    }
}

int CEResizer::XToActual(int x)
{
    return Scale(x, mfc::kLcdWidth, Logical().cx);
}

int CEResizer::YToActual(int y)
{
    return Scale(y, mfc::kLcdHeight, Logical().cy);
}

int CEResizer::XToApp(int x)
{
    return Scale(x, Logical().cx, mfc::kLcdWidth);
}

int CEResizer::YToApp(int y)
{
    return Scale(y, Logical().cy, mfc::kLcdHeight);
}

CRect CEResizer::ToActual(const RECT& logical)
{
    return CRect(XToActual(logical.left), YToActual(logical.top), XToActual(logical.right),
                 YToActual(logical.bottom));
}

CPoint CEResizer::ToActual(POINT logical)
{
    return CPoint(XToActual(logical.x), YToActual(logical.y));
}

CSize CEResizer::ToActual(SIZE logical)
{
    return CSize(XToActual(logical.cx), YToActual(logical.cy));
}

CRect CEResizer::ToApp(const RECT& actual)
{
    return CRect(XToApp(actual.left), YToApp(actual.top), XToApp(actual.right), YToApp(actual.bottom));
}

CPoint CEResizer::ToApp(POINT actual)
{
    return CPoint(XToApp(actual.x), YToApp(actual.y));
}

CSize CEResizer::ToApp(SIZE actual)
{
    return CSize(XToApp(actual.cx), YToApp(actual.cy));
}

int CEResizer::FontSizeToActual(int tenthsOfPoint)
{
    constexpr int kSmallestReadable = 60;
    // Scaled by the vertical ratio, then raised to 60 tenths when it would fall below six points.
    return std::max(kSmallestReadable, YToActual(tenthsOfPoint));
}
