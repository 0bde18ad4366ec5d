/*
 * Lays out and draws a list's scroll bar on the window's right edge. Layout fixes the bar, the two
 * arrow boxes, the track between them and the arrow triangles from the window size. Draw paints
 * these in black and white, with the thumb taken from Thumb. Layout must run before Draw or Thumb,
 * which read its rectangles.
 */
#include "ListScrollBar.h"

#include "mfc/CDC.h"

namespace {

constexpr int kArrowBox = 9;

struct Brushes {
    Brushes()
    {
        black.CreateStockObject(BLACK_BRUSH);
        white.CreateStockObject(WHITE_BRUSH);
    }
    CBrush black;
    CBrush white;
};

// Pressed, the box stays black and its triangle shows white.
void DrawArrowBox(CDC* dc, Brushes& brushes, const RECT& box, const POINT* triangle, bool pressed)
{
    dc->FrameRect(&box, &brushes.white);
    CRect inside(box);
    inside.DeflateRect(1, 1);
    dc->FillRect(&inside, pressed ? &brushes.black : &brushes.white);
    dc->SelectStockObject(pressed ? WHITE_PEN : BLACK_PEN);
    dc->SelectStockObject(pressed ? WHITE_BRUSH : BLACK_BRUSH);
    dc->Polygon(triangle, 3);
}

} // namespace

void ListScrollBar::Layout(int width, int height)
{
    bar = RECT{width - WIDTH, 0, width, height};
    upBox = RECT{width - 8, 1, width - 1, kArrowBox};
    downBox = RECT{width - 8, height - kArrowBox, width - 1, height - 1};
    track = RECT{width - 8, kArrowBox, width - 1, height - kArrowBox};
    upTriangle[0] = POINT{width - 5, 3};
    upTriangle[1] = POINT{width - 7, 5};
    upTriangle[2] = POINT{width - 3, 5};
    downTriangle[0] = POINT{width - 5, height - 4};
    downTriangle[1] = POINT{width - 7, height - 6};
    downTriangle[2] = POINT{width - 3, height - 6};
}

RECT ListScrollBar::Thumb(int offset, int visible, int content) const
{
    if (content <= 0) {
        return track;
    }
    // The thumb takes the same share of the span as visible does of content. For example, visible
    // 64, content 128 and offset 32 give span 46, top 9+11=20 and bottom 9+34=43. Content of 0 or
    // less fills the whole track.
    const int span = visible - 2 * kArrowBox;
    return RECT{track.left, kArrowBox + offset * span / content, track.right,
                kArrowBox + (offset + visible) * span / content};
}

void ListScrollBar::Draw(CDC* dc, int offset, int visible, int content, bool upPressed, bool downPressed) const
{
    Brushes brushes;
    // SaveDC and RestoreDC undo the pens and brushes that DrawArrowBox selects.
    const int saved = dc->SaveDC();
    dc->FillRect(&bar, &brushes.black);
    DrawArrowBox(dc, brushes, upBox, upTriangle, upPressed);
    DrawArrowBox(dc, brushes, downBox, downTriangle, downPressed);
    const RECT thumb = Thumb(offset, visible, content);
    dc->FillRect(&thumb, &brushes.white);
    dc->RestoreDC(saved);
}
