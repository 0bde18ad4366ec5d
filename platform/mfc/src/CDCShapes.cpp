// The shapes of CDC: fills, frames, rectangles, lines, polygons and pixels.
#include "mfc/CDC.h"

#include "Raster.h"
#include "mfc/ShapeJournal.h"

#include <algorithm>
#include <utility>
#include <cmath>

using mfc::Ink;

namespace {

Ink InkOf(COLORREF color)
{
    return mfc::IsBlack(color) ? Ink::Black : Ink::White;
}

// Tells the shape journal, when one records, of a rectangle or polygon.
void JournalShape(bool polygon, std::span<const POINT> points, const mfc::PenData& pen,
                  const mfc::BrushData& brush, HWND window)
{
    mfc::ShapeJournal* journal = mfc::CurrentShapeJournal();
    if (!journal) return;
    mfc::DrawnShape shape;
    shape.kind = polygon ? mfc::DrawnShape::Kind::Polygon : mfc::DrawnShape::Kind::Rectangle;
    shape.points.assign(points.begin(), points.end());
    if (pen.style != PS_NULL) shape.pen = pen.color;
    shape.penWidth = pen.width;
    if (brush.style != BS_NULL) shape.brush = brush.color;
    shape.window = window;
    journal->Note(std::move(shape));
}

} // namespace

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (!rect || !brush) return;
    const auto* data = dynamic_cast<const mfc::BrushData*>(brush->m_hObject);
    if (!data || data->style == BS_NULL) return;
    FillSurfaceRect(ToSurface(*rect), InkOf(data->color));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (!rect) return;
    SetBkColor(color);
    FillSurfaceRect(ToSurface(*rect), InkOf(color));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, color);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    if (!rect || !brush) return;
    const auto* data = dynamic_cast<const mfc::BrushData*>(brush->m_hObject);
    if (!data || data->style == BS_NULL) return;
    const RECT r = ToSurface(*rect);
    if (r.right <= r.left || r.bottom <= r.top) return;
    // A frame lies on the background: it stays apart from it.
    const Ink ink = mfc::IsBlackOn(data->color, m_state.bkColor) ? Ink::Black : Ink::White;
    FillSurfaceRect({r.left, r.top, r.right, r.top + 1}, ink);
    FillSurfaceRect({r.left, r.bottom - 1, r.right, r.bottom}, ink);
    FillSurfaceRect({r.left, r.top, r.left + 1, r.bottom}, ink);
    FillSurfaceRect({r.right - 1, r.top, r.right, r.bottom}, ink);
}

void CDC::InvertRect(LPCRECT rect)
{
    if (rect) FillSurfaceRect(ToSurface(*rect), Ink::Invert);
}

// Wide pens put their extra pixels right of and below the one-pixel path.
void CDC::StampPen(int x, int y)
{
    const mfc::PenData& pen = Pen();
    const int start = -(pen.width - 1) / 2;
    const int sx = x + m_origin.x + start;
    const int sy = y + m_origin.y + start;
    FillShapeRect({sx, sy, sx + pen.width, sy + pen.width}, pen.color);
}

void CDC::DrawLine(CPoint from, CPoint to, bool lastPixel)
{
    if (Pen().style == PS_NULL) return;
    int x = from.x;
    int y = from.y;
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    while (x != to.x || y != to.y) {
        StampPen(x, y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
    if (lastPixel) StampPen(x, y);
}

CPoint CDC::MoveTo(int x, int y)
{
    return std::exchange(m_state.position, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y)
{
    // Wide pens end round, so they cover the end point too.
    DrawLine(m_state.position, CPoint(x, y), Pen().width > 1);
    m_state.position = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!points || count < 2) return FALSE;
    for (int i = 1; i < count; ++i) DrawLine(points[i - 1], points[i], i == count - 1 && Pen().width > 1);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    const POINT corners[] = {{left, top}, {right, bottom}};
    JournalShape(false, corners, Pen(), Brush(), m_window);
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    const mfc::PenData& pen = Pen();
    const bool framed = pen.style != PS_NULL;
    if (Brush().style != BS_NULL) {
        // Without a frame the filled area is one pixel smaller each way.
        const CRect inside = framed ? CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1)
                                    : CRect(r.left, r.top, r.right - 1, r.bottom - 1);
        FillShapeRect(ToSurface(inside), Brush().color);
    }
    if (!framed || r.Width() < 1 || r.Height() < 1) return TRUE;
    // The one-pixel frame runs along left, top, right - 1 and bottom - 1; a
    // wider pen grows it as StampPen does, or inward for PS_INSIDEFRAME.
    const int w = pen.width;
    const int grow = -(w - 1) / 2;
    const CRect outer = pen.style == PS_INSIDEFRAME
                            ? r
                            : CRect(r.left + grow, r.top + grow, r.right - 1 + grow + w, r.bottom - 1 + grow + w);
    // Four sides that do not overlap, so that an inverting pen inverts each
    // pixel once.
    const int innerTop = std::min<int>(outer.top + w, outer.bottom);
    const int innerBottom = std::max<int>(outer.bottom - w, innerTop);
    const int innerLeft = std::min<int>(outer.left + w, outer.right);
    const int innerRight = std::max<int>(outer.right - w, innerLeft);
    FillShapeRect(ToSurface({outer.left, outer.top, outer.right, innerTop}), pen.color);
    FillShapeRect(ToSurface({outer.left, innerBottom, outer.right, outer.bottom}), pen.color);
    FillShapeRect(ToSurface({outer.left, innerTop, innerLeft, innerBottom}), pen.color);
    FillShapeRect(ToSurface({innerRight, innerTop, outer.right, innerBottom}), pen.color);
    return TRUE;
}

// Even-odd fill by the rule of GDI: the points are pixel centres, and a
// pixel is filled when its centre lies inside the outline or on a left or
// top edge; the pen then draws the outline over it. The fill and the pen's
// lines thus meet without a gap, and a tip at a point is that one pixel.
void CDC::FillPolygon(std::span<const POINT> points)
{
    if (Brush().style == BS_NULL || points.size() < 3) return;
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](const POINT& a, const POINT& b) { return a.y < b.y; });
    std::vector<double> crossings;
    for (int y = low->y; y < high->y; ++y) {
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % points.size()];
            if ((y >= a.y) == (y >= b.y)) continue; // the edge does not cross this row
            crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int x0 = static_cast<int>(std::ceil(crossings[i]));
            const int x1 = static_cast<int>(std::ceil(crossings[i + 1]));
            FillShapeRect(ToSurface({x0, y, x1, y + 1}), Brush().color);
        }
    }
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!points || count < 2) return FALSE;
    const std::span<const POINT> outline(points, static_cast<size_t>(count));
    JournalShape(true, outline, Pen(), Brush(), m_window);
    FillPolygon(outline);
    for (int i = 0; i < count; ++i) DrawLine(points[i], points[(i + 1) % count], false);
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    const int sx = x + m_origin.x;
    const int sy = y + m_origin.y;
    if (!m_surface || !mfc::raster::InClip(m_state.clip, sx, sy)) return CLR_INVALID;
    m_surface->SetPixel(sx, sy, InkOf(color));
    return mfc::IsBlack(color) ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const int sx = x + m_origin.x;
    const int sy = y + m_origin.y;
    if (!m_surface || !mfc::raster::InClip(m_state.clip, sx, sy)) return CLR_INVALID;
    return m_surface->GetPixel(sx, sy) ? RGB(0, 0, 0) : RGB(255, 255, 255);
}
