/*
 * A waiting indicator: a ring of dots that Tick turns one dot at a time, first in a pass that
 * paints black and then in one that paints white. Stop resets the ring, and the first Tick after
 * it only starts an erasing pass, at dot 0. PaintDot redraws the current dot, PaintTurned redraws
 * the whole ring, and OnlyDotIn lets a paint handler recognise a repaint that lies wholly inside
 * the ring's area.
 */
#include "WaitingRing.h"

#include "mfc/CDC.h"

namespace tovra {

namespace {

constexpr int kAreaLeft = 116;
constexpr int kAreaTop = 1;

// The dots around the area's origin, clockwise from the top.
constexpr RECT kDots[WaitingRing::POINTS] = {
    {7, 1, 8, 3},     {9, 2, 10, 3},   {11, 3, 12, 4}, {13, 5, 14, 6}, {14, 8, 15, 9}, {13, 10, 14, 11},
    {11, 12, 12, 13}, {9, 13, 10, 14}, {7, 14, 8, 15}, {5, 13, 6, 14}, {3, 12, 4, 13}, {1, 10, 2, 11},
    {0, 8, 1, 9},     {1, 5, 2, 6},    {3, 3, 4, 4},   {5, 2, 6, 3},
};

} // namespace

WaitingRing::WaitingRing(bool drawnAtStart) : m_drawnAtStart(drawnAtStart), m_drawnOnce(drawnAtStart) {}

CRect WaitingRing::Area()
{
    // The area is 16 pixels wide and 15 tall, and holds every offset listed in kDots.
    return CRect(kAreaLeft, kAreaTop, 132, 16);
}

void WaitingRing::Stop()
{
    m_phase = STOPPED;
    m_point = 0;
    m_drawnOnce = m_drawnAtStart;
}

void WaitingRing::Tick()
{
    if (m_phase == STOPPED) {
        m_phase = ERASING;
        return;
    }
    // Each tick moves to the next dot. After the last dot the point goes back to 0 and the pass
    // flips; m_drawnOnce is set only at the end of a drawing pass.
    if (++m_point < POINTS) {
        return;
    }
    m_point = 0;
    if (m_phase == DRAWING) {
        m_drawnOnce = true;
    }
    m_phase = m_phase == DRAWING ? ERASING : DRAWING;
}

bool WaitingRing::OnlyDotIn(const RECT& paint) const
{
    const CRect area = Area();
    return m_phase != STOPPED && paint.left >= area.left && paint.top >= area.top && paint.right <= area.right &&
           paint.bottom <= area.bottom;
}

void WaitingRing::PaintDot(CDC& dc) const
{
    PaintDot(dc, m_point, m_phase == DRAWING);
}

// Dots up to the current one have this pass's colour; those after it keep
// the last pass's, which is blank before the ring was ever drawn.
void WaitingRing::PaintTurned(CDC& dc) const
{
    if (m_phase == STOPPED) {
        return;
    }
    for (int point = 0; point < POINTS; ++point) {
        // For example, during an erasing pass at point 3 with m_drawnOnce false, every dot is
        // painted white: dots 0 to 3 because the pass is erasing, and the later ones because no
        // drawing pass has ended yet.
        const bool black = point <= m_point ? m_phase == DRAWING : m_phase == ERASING && m_drawnOnce;
        PaintDot(dc, point, black);
    }
}

void WaitingRing::PaintDot(CDC& dc, int point, bool black)
{
    // Stock objects are selected for the draw, and the ones they replaced are put back afterwards;
    // the first dot, {7,1,8,3}, is drawn at {123,2,124,4}.
    CGdiObject* pen = dc.SelectStockObject(black ? BLACK_PEN : WHITE_PEN);
    CGdiObject* brush = dc.SelectStockObject(black ? BLACK_BRUSH : WHITE_BRUSH);
    CRect dot(kDots[point]);
    dot.OffsetRect(kAreaLeft, kAreaTop);
    dc.Rectangle(&dot);
    dc.SelectObject(brush);
    dc.SelectObject(pen);
}

} // namespace tovra
