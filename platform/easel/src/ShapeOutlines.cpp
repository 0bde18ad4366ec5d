/*
 * Paints one shape into a raster whose box is w by h dots. Rectangles and ellipses are filled
 * black and, when hollow, blanked white inside one pen width in. The "not" sign is always a ring
 * crossed by a bar. Every other type becomes a polygon in box coordinates that is filled when
 * solid, or else pulled in by half a pen and stroked closed at the pen's width; unknown types give
 * the plain rectangle.
 */
#include "ShapeOutlines.h"

#include "Paint.h"
#include "easel/YDrawObj.h"

#include <algorithm>
#include <cmath>

namespace easel {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A point on the ellipse of the box at an angle (degrees, clockwise from
// the right, y down), scaled by factor.
PointD OnEllipse(double w, double h, double degrees, double factor)
{
    const double r = degrees * kPi / 180;
    return {w / 2 + std::cos(r) * w / 2 * factor, h / 2 + std::sin(r) * h / 2 * factor};
}

// 2 * points corners alternate between the ellipse and the inner factor, starting at the top and
// 180 / points degrees apart, which is 36 degrees for five points.
std::vector<PointD> Star(double w, double h, int points, double inner)
{
    std::vector<PointD> outline;
    for (int i = 0; i < points * 2; ++i) {
        outline.push_back(OnEllipse(w, h, -90 + i * 180.0 / points, i % 2 ? inner : 1.0));
    }
    return outline;
}

std::vector<PointD> RoundedRectangle(double x0, double y0, double x1, double y1, double rx, double ry)
{
    // Radii are capped at half the box, and a negative radius, as a hollow rectangle's inner
    // radius less the pen can be, becomes 0 and gives a square corner.
    rx = std::clamp(rx, 0.0, (x1 - x0) / 2);
    ry = std::clamp(ry, 0.0, (y1 - y0) / 2);
    if (rx < 0.5 || ry < 0.5) {
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
    std::vector<PointD> outline;
    const PointD centres[] = {{x1 - rx, y0 + ry}, {x1 - rx, y1 - ry}, {x0 + rx, y1 - ry}, {x0 + rx, y0 + ry}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= 8; ++step) {
            const double a = (-90 + corner * 90 + step * 90.0 / 8) * kPi / 180;
            outline.push_back({centres[corner].x + std::cos(a) * rx, centres[corner].y + std::sin(a) * ry});
        }
    }
    return outline;
}

std::vector<PointD> StraightArrow(double w, double h)
{
    // The head is as long as the lesser of half the width and the height: w = 100 and h = 40 put
    // it from x = 60 to the tip at (100, 20); the shaft is the middle 40% of the height.
    const double head = std::max(w - std::min(w / 2, h), w * 0.3);
    return {{0, h * 0.3}, {head, h * 0.3}, {head, 0}, {w, h / 2}, {head, h}, {head, h * 0.7}, {0, h * 0.7}};
}

// An arc of three quarters of a turn with its head at the top.
std::vector<PointD> RotationalArrow(double w, double h)
{
    const double band = 0.3;
    std::vector<PointD> outline;
    for (int a = 0; a <= 270; a += 10) {
        outline.push_back(OnEllipse(w, h, a, 0.8));
    }
    // The head sits on the top radius, with barbs at factors 1.0 and 0.3 and its tip a quarter of
    // the width right of the band's middle, so it points on in the arc's clockwise direction.
    const PointD tip = OnEllipse(w, h, 270, 0.8 - band / 2);
    outline.push_back(OnEllipse(w, h, 270, 1.0));
    outline.push_back({tip.x + w * 0.25, tip.y});
    outline.push_back(OnEllipse(w, h, 270, 0.8 - band - 0.2));
    for (int a = 270; a >= 0; a -= 10) {
        outline.push_back(OnEllipse(w, h, a, 0.8 - band));
    }
    return outline;
}

std::vector<PointD> Cross(double w, double h)
{
    const double a = w / 3, b = 2 * w / 3, c = h / 3, d = 2 * h / 3;
    return {{a, 0}, {b, 0}, {b, c}, {w, c}, {w, d}, {b, d}, {b, h}, {a, h}, {a, d}, {0, d}, {0, c}, {a, c}};
}

std::vector<PointD> Outline(int type, double w, double h)
{
    switch (type) {
    case OBJ_STAR:
        return Star(w, h, 5, 0.4);
    case OBJ_SEAL:
        return Star(w, h, 16, 0.85);
    case OBJ_TRIANGLE:
        return {{w / 2, 0}, {w, h}, {0, h}};
    case OBJ_DIAMOND:
        return {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}};
    case OBJ_CROSS:
        return Cross(w, h);
    case OBJ_STRAIGHT_ARROW:
        return StraightArrow(w, h);
    case OBJ_ROTATIONAL_ARROW:
        return RotationalArrow(w, h);
    default:
        return {{0, 0}, {w, 0}, {w, h}, {0, h}};
    }
}

// The outline drawn inside the box: pulled in by half a pen towards the
// centre so the pen's outer edge meets the box.
std::vector<PointD> Inset(std::vector<PointD> points, double w, double h, double pen)
{
    // Scaling about the centre by (w - pen) / w moves a point on the box edge in by half a pen: w
    // = 100 and pen = 10 map x = 0 to 5. A pen at least as wide as the box collapses the outline
    // onto the centre line.
    const double sx = w > pen ? (w - pen) / w : 0, sy = h > pen ? (h - pen) / h : 0;
    for (PointD& p : points) {
        p = {w / 2 + (p.x - w / 2) * sx, h / 2 + (p.y - h / 2) * sy};
    }
    return points;
}

} // namespace

void PaintShape(Raster& raster, int type, int w, int h, double pen, bool solid, int roundX, int roundY)
{
    const double W = w, H = h;
    switch (type) {
    case OBJ_RECTANGLE:
        FillPolygon(raster, RoundedRectangle(0, 0, W, H, roundX, roundY));
        if (!solid && W > 2 * pen && H > 2 * pen) {
            FillPolygon(raster, RoundedRectangle(pen, pen, W - pen, H - pen, roundX - pen, roundY - pen), Ink::White);
        }
        return;
    case OBJ_CIRCLE:
        FillEllipse(raster, 0, 0, W, H);
        if (!solid && W > 2 * pen && H > 2 * pen) {
            FillEllipse(raster, pen, pen, W - pen, H - pen, Ink::White);
        }
        return;
    case OBJ_NOT: {
        // The ring is at least a tenth of the shorter side, and the bar runs from upper left to
        // lower right at that same width.
        const double ring = std::max(pen, std::min(W, H) / 10);
        FillEllipse(raster, 0, 0, W, H);
        FillEllipse(raster, ring, ring, W - ring, H - ring, Ink::White);
        StrokeSegment(raster, OnEllipse(W, H, 225, 0.95), OnEllipse(W, H, 45, 0.95), ring);
        return;
    }
    default:
        break;
    }
    const std::vector<PointD> outline = Outline(type, W, H);
    if (solid) {
        FillPolygon(raster, outline);
    } else {
        StrokePath(raster, Inset(outline, W, H, pen), true, pen);
    }
}

} // namespace easel
