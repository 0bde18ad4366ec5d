#include "KZArrows.h"

#include "KZSettings.h"

#include "mfc/CDC.h"
#include "mfc/WindowDC.h"

IMPLEMENT_DYNAMIC(KZPrevArrow, KZStatic)
IMPLEMENT_DYNAMIC(KZNextArrow, KZStatic)

BEGIN_MESSAGE_MAP(KZPrevArrow, KZStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KZNextArrow, KZStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The triangle in the default arrow colours. A label narrower than the
// arrow puts it partly outside, where the clip drops it.
void PaintArrow(KZStatic* arrow, bool pointsUp, int width, int height)
{
    CPaintDC dc(arrow);
    CRect client;
    arrow->GetClientRect(&client);
    const COLORREF color =
        arrow->IsWindowEnabled() ? KZSettings::kDefaultArrow : KZSettings::kDefaultArrowDisabled;
    const int saved = dc.SaveDC();
    // What the triangle lies on, so that the LCD keeps it apart from that.
    dc.SetBkColor(arrow->BackColor());
    CPen pen(PS_SOLID, 0, color);
    CBrush brush(color);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    const int W = client.Width();
    const int H = client.Height();
    const int x0 = (W - width) / 2;
    if (pointsUp) {
        const POINT corners[] = {{W / 2, x0}, {x0, x0 + height}, {x0 + width, x0 + height}};
        dc.Polygon(corners, 3);
    } else {
        const int y0 = H - x0 - height;
        const POINT corners[] = {{x0, y0}, {x0 + width, y0}, {W / 2, y0 + height}};
        dc.Polygon(corners, 3);
    }
    dc.RestoreDC(saved);
}

void SetArrowEnabled(KZStatic* arrow, bool enabled)
{
    if (enabled != arrow->Enabled()) {
        arrow->KZStatic::Enabled(enabled);
    }
}

} // namespace

void KZPrevArrow::Enabled(bool enabled)
{
    SetArrowEnabled(this, enabled);
}

void KZPrevArrow::OnPaint()
{
    PaintArrow(this, true, m_nArrowWidth, m_nArrowHeight);
}

void KZNextArrow::Enabled(bool enabled)
{
    SetArrowEnabled(this, enabled);
}

void KZNextArrow::OnPaint()
{
    PaintArrow(this, false, m_nArrowWidth, m_nArrowHeight);
}
