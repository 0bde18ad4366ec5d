/*
 * Paints the group box and the gauge from their properties. Each setter stores its value and calls
 * Repaint. Both OnPaint handlers start from PaintBackground, which fills the client area and
 * selects the font used to measure and draw the caption.
 */
#include "gadgetry/CEGroupBox.h"

#include "mfc/CDC.h"
#include "mfc/WindowDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CEGroupBox, CStatic)
IMPLEMENT_DYNAMIC(CEGasGauge, CStatic)

BEGIN_MESSAGE_MAP(CEGroupBox, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CEGasGauge, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CEGroupBox::CEGroupBox() : CEControl(this) {}

void CEGroupBox::BoxColor(COLORREF color)
{
    m_boxColor = color;
    Repaint();
}

void CEGroupBox::TextAlignment(int alignment)
{
    m_textAlignment = alignment;
    Repaint();
}

void CEGroupBox::LineThickness(int thickness)
{
    m_lineThickness = thickness;
    Repaint();
}

void CEGroupBox::OnPaint()
{
    CPaintDC dc(this);
    const CRect client = PaintBackground(dc);
    CString caption;
    GetWindowText(caption);
    const CSize text = dc.GetTextExtent(caption);
    CRect frame = client;
    // The frame starts half a caption height down, so the caption line runs through its top edge:
    // a 12-pixel caption moves the frame down 6.
    frame.top += text.cy / 2;
    CBrush box(m_boxColor);
    // A thickness below 1 still draws one line. Each pass shrinks the frame by a pixel, so a
    // thickness of 3 draws three nested rectangles.
    for (int i = 0; i < std::max(1, m_lineThickness); ++i) {
        dc.FrameRect(&frame, &box);
        frame.DeflateRect(1, 1);
    }
    if (!caption.IsEmpty()) {
        int x = client.left + m_textOffset.x;
        // Centring ignores the x offset: with a width of 100 and text 40 wide, x is left + 30.
        if (m_textAlignment == Align_Center) {
            x = client.left + (client.Width() - text.cx) / 2;
        } else if (m_textAlignment == Align_Right) {
            x = client.right - m_textOffset.x - text.cx;
        }
        // The caption is painted opaque in the back colour, so it blanks out the frame line behind
        // it.
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(BackColor());
        dc.SetTextColor(CurrentTextColor());
        dc.TextOut(x, client.top + m_textOffset.y, caption);
    }
}

CEGasGauge::CEGasGauge() : CEControl(this) {}

void CEGasGauge::LowestValue(int value)
{
    m_lowest = value;
    Repaint();
}

void CEGasGauge::HighestValue(int value)
{
    m_highest = value;
    Repaint();
}

void CEGasGauge::Value(int value)
{
    if (value != m_value) {
        m_value = value;
        Repaint();
    }
}

void CEGasGauge::FullBackground(int bitmapId)
{
    m_fullBackground = bitmapId;
    Repaint();
}

void CEGasGauge::EmptyBackground(int bitmapId)
{
    m_emptyBackground = bitmapId;
    Repaint();
}

void CEGasGauge::FullEmptySwitchValue(int value)
{
    m_switchValue = value;
    Repaint();
}

void CEGasGauge::WipeoutColor(COLORREF color)
{
    m_wipeoutColor = color;
    Repaint();
}

void CEGasGauge::BorderWidth(int width)
{
    m_borderWidth = width;
    Repaint();
}

// A frame of the border width in the fore colour. The part of the gauge up to
// the value shows the full background, or the empty one while the value is
// at or below the switch value, so that a low level stands out; the rest is
// wiped out. A background picture is laid side by side over its part; one
// that is missing shows as the fore colour.
void CEGasGauge::OnPaint()
{
    CPaintDC dc(this);
    const CRect client = PaintBackground(dc);
    CBrush border(ForeColor());
    CRect inside = client;
    for (int i = 0; i < m_borderWidth; ++i) {
        dc.FrameRect(&inside, &border);
        inside.DeflateRect(1, 1);
    }
    // The span is kept at least 1 so the width division below never divides by zero.
    const int span = std::max(1, m_highest - m_lowest);
    // The level is clamped to the range: with lowest 0, highest 100 and value 150, the level is
    // 100.
    const int level = std::clamp(m_value - m_lowest, 0, span);
    CRect filled = inside;
    // The multiplication is done in long long so a large width times level cannot overflow int:
    // width 200, level 25 and span 100 give 50 filled pixels.
    filled.right = filled.left + static_cast<int>(static_cast<long long>(inside.Width()) * level / span);
    CRect rest = inside;
    rest.left = filled.right;
    dc.FillSolidRect(&rest, m_wipeoutColor);

    CImage picture;
    // The choice compares the raw value, not the clamped level, with the switch value.
    const int background = m_value > m_switchValue ? m_fullBackground : m_emptyBackground;
    // With no picture id, or one that fails to load, the filled part becomes a solid fore-colour
    // bar.
    if (background < 0 || !picture.LoadFromResource(nullptr, static_cast<UINT>(background))) {
        dc.FillSolidRect(&filled, ForeColor());
        return;
    }
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&filled);
    // Tiles start at the top-left of the filled part. The clip trims the last row and column of
    // tiles.
    for (int y = filled.top; y < filled.bottom; y += picture.GetHeight()) {
        for (int x = filled.left; x < filled.right; x += picture.GetWidth()) {
            picture.BitBlt(dc, x, y);
        }
    }
    dc.RestoreDC(saved);
}
