#include "KZArrows.h"

#include "KZSettings.h"

#include "mfc/CDC.h"
#include "mfc/WindowDC.h"

IMPLEMENT_DYNAMIC(KZPrevArrow, KZStatic)
IMPLEMENT_DYNAMIC(KZNextArrow, KZStatic)

BEGIN_MESSAGE_MAP(KZArrow, KZStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void KZArrow::Enabled(bool enabled)
{
    if (enabled != Enabled()) {
        KZStatic::Enabled(enabled);
    }
}

// The triangle in the default arrow colours. A label narrower than the
// arrow puts it partly outside, where the clip drops it.
void KZArrow::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF color = IsWindowEnabled() ? KZSettings::kDefaultArrow : KZSettings::kDefaultArrowDisabled;
    const int saved = dc.SaveDC();
    // What the triangle lies on, so that the LCD keeps it apart from that.
    dc.SetBkColor(BackColor());
    CPen pen(PS_SOLID, 0, color);
    CBrush brush(color);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    const int W = client.Width();
    const int H = client.Height();
    const int x0 = (W - m_nArrowWidth) / 2;
    if (m_bPointsUp) {
        const POINT corners[] = {{W / 2, x0}, {x0, x0 + m_nArrowHeight}, {x0 + m_nArrowWidth, x0 + m_nArrowHeight}};
        dc.Polygon(corners, 3);
    } else {
        const int y0 = H - x0 - m_nArrowHeight;
        const POINT corners[] = {{x0, y0}, {x0 + m_nArrowWidth, y0}, {W / 2, y0 + m_nArrowHeight}};
        dc.Polygon(corners, 3);
    }
    dc.RestoreDC(saved);
}
