#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace easel {

namespace {

void Span(Raster& raster, int y, int x0, int x1, Ink ink)
{
    switch (ink) {
    case Ink::Black:
        raster.FillSpan(y, x0, x1);
        break;
    case Ink::White:
        raster.ClearSpan(y, x0, x1);
        break;
    case Ink::Invert:
        raster.XorSpan(y, x0, x1);
        break;
    }
}

// The first dot whose centre lies at or right of x.
int FirstDot(double x)
{
    return static_cast<int>(std::ceil(x - 0.5));
}

} // namespace

void FillPolygon(Raster& raster, const std::vector<PointD>& points, Ink ink)
{
    if (points.size() < 3) {
        return;
    }
    double top = points[0].y, bottom = points[0].y;
    for (const PointD& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int y0 = std::max(FirstDot(top), 0);
    const int y1 = std::min(FirstDot(bottom), raster.Height());
    std::vector<double> crossings;
    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const PointD& p = points[i];
            const PointD& q = points[(i + 1) % points.size()];
            if ((p.y <= cy && q.y > cy) || (q.y <= cy && p.y > cy)) {
                crossings.push_back(p.x + (cy - p.y) * (q.x - p.x) / (q.y - p.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            Span(raster, y, FirstDot(crossings[i]), FirstDot(crossings[i + 1]), ink);
        }
    }
}

void FillEllipse(Raster& raster, double x0, double y0, double x1, double y1, Ink ink)
{
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
    if (rx <= 0 || ry <= 0) {
        return;
    }
    for (int y = std::max(FirstDot(y0), 0); y < std::min(FirstDot(y1), raster.Height()); ++y) {
        const double t = (y + 0.5 - cy) / ry;
        if (t * t >= 1) {
            continue;
        }
        const double half = rx * std::sqrt(1 - t * t);
        Span(raster, y, FirstDot(cx - half), FirstDot(cx + half), ink);
    }
}

void StrokeSegment(Raster& raster, PointD from, PointD to, double width, Ink ink)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    const double h = width / 2;
    if (length < 1e-9) {
        FillPolygon(raster, {{from.x - h, from.y - h}, {from.x + h, from.y - h}, {from.x + h, from.y + h},
                             {from.x - h, from.y + h}},
                    ink);
        return;
    }
    const double nx = -dy / length * h, ny = dx / length * h;
    FillPolygon(raster, {{from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny},
                         {from.x - nx, from.y - ny}},
                ink);
}

void StrokePath(Raster& raster, const std::vector<PointD>& points, bool closed, double width)
{
    const size_t n = points.size();
    const size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
    for (size_t i = 0; i < segments; ++i) {
        StrokeSegment(raster, points[i], points[(i + 1) % n], width);
    }
    if (width > 2) {
        for (const PointD& p : points) {
            FillEllipse(raster, p.x - width / 2, p.y - width / 2, p.x + width / 2, p.y + width / 2);
        }
    }
}

namespace {

// Whole-dot shift: rows of source ORed (or XORed) into target. Only the dots
// that land on the target are taken, so every byte written lies inside it.
void ComposeShifted(Raster& target, const Raster& source, int dx, int dy, bool invert)
{
    const int x0 = std::max(0, -dx);
    const int x1 = std::min(source.Width(), target.Width() - dx);
    const int y0 = std::max(0, -dy);
    const int y1 = std::min(source.Height(), target.Height() - dy);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const int firstByte = x0 >> 3;
    const int lastByte = (x1 - 1) >> 3;
    const auto firstMask = static_cast<std::uint8_t>(0xFF >> (x0 & 7));
    const auto lastMask = static_cast<std::uint8_t>(0xFF << (7 - ((x1 - 1) & 7)));
    const int shift = dx & 7;
    const int byteShift = dx >> 3; // rounded down, also for a negative dx
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* from = source.Row(y);
        std::uint8_t* to = target.Row(y + dy);
        for (int b = firstByte; b <= lastByte; ++b) {
            // Most of an object's raster is white: pass over it a word at a time.
            std::uint64_t word;
            if (b + 8 <= lastByte && (std::memcpy(&word, from + b, sizeof word), word == 0)) {
                b += 7;
                continue;
            }
            std::uint8_t bits = from[b];
            if (b == firstByte) {
                bits &= firstMask;
            }
            if (b == lastByte) {
                bits &= lastMask;
            }
            if (!bits) {
                continue;
            }
            const int at = b + byteShift;
            const auto high = static_cast<std::uint8_t>(bits >> shift);
            const auto low = static_cast<std::uint8_t>(shift ? bits << (8 - shift) : 0);
            if (high) {
                to[at] = invert ? to[at] ^ high : to[at] | high;
            }
            if (low) {
                to[at + 1] = invert ? to[at + 1] ^ low : to[at + 1] | low;
            }
        }
    }
}

} // namespace

bool Compose(Raster& target, const Raster& source, const Affine& map, bool invert)
{
    if (source.IsEmpty() || target.IsEmpty()) {
        return true;
    }
    // Where the source lands, in target dots. Nothing of it is placed when
    // that is off the target, so that a far-off place never reaches the
    // whole-dot arithmetic below.
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const auto& [cx, cy] : {std::pair<double, double>{0, 0}, {double(source.Width()), 0},
                                 {0, double(source.Height())}, {double(source.Width()), double(source.Height())}}) {
        double tx, ty;
        map.Apply(cx, cy, tx, ty);
        minX = std::min(minX, tx);
        minY = std::min(minY, ty);
        maxX = std::max(maxX, tx);
        maxY = std::max(maxY, ty);
    }
    if (!(maxX > 0 && maxY > 0 && minX < target.Width() && minY < target.Height())) {
        return false;
    }
    if (map.a == 1 && map.d == 1 && map.b == 0 && map.c == 0 && map.e == std::floor(map.e) &&
        map.f == std::floor(map.f)) {
        ComposeShifted(target, source, static_cast<int>(map.e), static_cast<int>(map.f), invert);
        return true;
    }
    if (map.IsRightAngled()) {
        for (int y = 0; y < source.Height(); ++y) {
            for (int x = 0; x < source.Width(); ++x) {
                if (source.Get(x, y)) {
                    double tx, ty;
                    map.Apply(x + 0.5, y + 0.5, tx, ty);
                    const int px = static_cast<int>(std::floor(tx)), py = static_cast<int>(std::floor(ty));
                    invert ? target.Flip(px, py) : target.Set(px, py);
                }
            }
        }
        return true;
    }
    // Any other angle: each target dot takes the source dot under its centre.
    const Affine back = map.Inverse();
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(target.Height(), static_cast<int>(std::ceil(maxY)));
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(target.Width(), static_cast<int>(std::ceil(maxX)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            double sx, sy;
            back.Apply(x + 0.5, y + 0.5, sx, sy);
            if (source.Get(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy)))) {
                invert ? target.Flip(x, y) : target.Set(x, y);
            }
        }
    }
    return true;
}

} // namespace easel
