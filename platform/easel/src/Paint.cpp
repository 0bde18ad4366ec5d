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

void RepeatRow(Raster& raster, int y, int count)
{
    if (y < 0 || y >= raster.Height()) {
        return;
    }
    const std::uint8_t* row = raster.Row(y);
    for (int to = y + 1; to <= y + count && to < raster.Height(); ++to) {
        std::copy(row, row + raster.Stride(), raster.Row(to));
    }
}

namespace {

// Whole-dot shift: rows of source ORed (or XORed) into target. Only the dots
// that land on the target are taken, so every byte written lies inside it.
// Each target byte is made of the tail of one source byte and the head of
// the next; away from the edges eight of them are made at a time.
class ShiftedRows {
public:
    // The source dots x0 <= x < x1 land at x + dx, inside the target.
    ShiftedRows(int x0, int x1, int dx)
        : m_firstByte(x0 >> 3), m_lastByte((x1 - 1) >> 3),
          m_firstMask(static_cast<std::uint8_t>(0xFF >> (x0 & 7))),
          m_lastMask(static_cast<std::uint8_t>(0xFF << (7 - ((x1 - 1) & 7)))), m_shift(dx & 7),
          m_byteShift(dx >> 3), m_firstTarget((x0 + dx) >> 3), m_lastTarget((x1 - 1 + dx) >> 3)
    {
    }

    template <class Op>
    void Row(const std::uint8_t* from, std::uint8_t* to, Op op) const
    {
        // Target byte t takes source bytes t - byteShift - 1 and t - byteShift.
        const int last = m_lastTarget;
        int t = m_firstTarget;
        // Whole words where all nine source bytes lie strictly inside the
        // span, so that none needs its edge mask.
        const int wordsFrom = m_firstByte + 2 + m_byteShift;
        const int wordsTo = m_lastByte - 8 + m_byteShift;    // last t whose word ends before the last byte
        for (; t <= last && t < wordsFrom; ++t) {
            op(to[t], ByteAt(from, t - m_byteShift));
        }
        for (; t <= wordsTo; t += 8) {
            const int s = t - m_byteShift;
            const std::uint64_t bits = (Load(from + s - 1) << (8 - m_shift)) | (from[s + 7] >> m_shift);
            if (bits) {
                std::uint64_t word = Load(to + t);
                op(word, bits);
                Store(to + t, word);
            }
        }
        for (; t <= last; ++t) {
            op(to[t], ByteAt(from, t - m_byteShift));
        }
    }

private:
    static std::uint64_t Load(const std::uint8_t* p)
    {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return __builtin_bswap64(v);
    }
    static void Store(std::uint8_t* p, std::uint64_t v)
    {
        v = __builtin_bswap64(v);
        std::memcpy(p, &v, sizeof v);
    }
    // Source byte i with the dots outside the span cleared; 0 outside it.
    std::uint8_t Masked(const std::uint8_t* from, int i) const
    {
        if (i < m_firstByte || i > m_lastByte) {
            return 0;
        }
        std::uint8_t bits = from[i];
        if (i == m_firstByte) {
            bits &= m_firstMask;
        }
        if (i == m_lastByte) {
            bits &= m_lastMask;
        }
        return bits;
    }
    // The target byte whose dots come from source bytes s - 1 and s.
    std::uint8_t ByteAt(const std::uint8_t* from, int s) const
    {
        const unsigned pair = (unsigned(Masked(from, s - 1)) << 8) | Masked(from, s);
        return static_cast<std::uint8_t>(pair >> m_shift);
    }

    int m_firstByte, m_lastByte;
    std::uint8_t m_firstMask, m_lastMask;
    int m_shift, m_byteShift;
    int m_firstTarget, m_lastTarget;
};

void ComposeShifted(Raster& target, const Raster& source, int dx, int dy, bool invert)
{
    const int x0 = std::max(0, -dx);
    const int x1 = std::min(source.Width(), target.Width() - dx);
    const int y0 = std::max(0, -dy);
    const int y1 = std::min(source.Height(), target.Height() - dy);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const ShiftedRows rows(x0, x1, dx);
    for (int y = y0; y < y1; ++y) {
        if (invert) {
            rows.Row(source.Row(y), target.Row(y + dy), [](auto& to, auto bits) { to ^= bits; });
        } else {
            rows.Row(source.Row(y), target.Row(y + dy), [](auto& to, auto bits) { to |= bits; });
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
