/*
 * Implements the shared state of the CEControl mix-in. Each property setter stores its value and
 * then calls Repaint. The window-backed properties (text, visibility, enabled state and bounds)
 * are passed to the control's window while it exists; otherwise they fall back to stored copies.
 * Bounds are kept in app coordinates and converted to and from actual pixels by CEResizer.
 * PaintBackground prepares the DC that a derived OnPaint then draws on, and InvokeControlHandler
 * hands events to the handler map of a parent CEDialog.
 */
#include "gadgetry/CEControl.h"

#include "gadgetry/CEDialog.h"

#include "bedrock/CEResizer.h"
#include "mfc/CDC.h"
#include "mfc/Screen.h"

#include <algorithm>

CEControl::CEControl(CWnd* wnd) : m_pControlWnd(wnd) {}

CEControl::~CEControl() = default;

// Before the window is created, or after it is destroyed, the setters only store their values.
// Invalidate(TRUE) also asks for an erase, so the background is painted again.
void CEControl::Repaint()
{
    if (m_pControlWnd && ::IsWindow(m_pControlWnd->m_hWnd)) {
        m_pControlWnd->Invalidate(TRUE);
    }
}

void CEControl::ForeColor(COLORREF color)
{
    m_foreColor = color;
    Repaint();
}

void CEControl::BackColor(COLORREF color)
{
    m_backColor = color;
    Repaint();
}

void CEControl::DisabledTextColor(COLORREF color)
{
    m_disabledTextColor = color;
    Repaint();
}

void CEControl::OutlineColor(COLORREF color)
{
    m_outlineColor = color;
    Repaint();
}

void CEControl::DrawOutline(bool draw)
{
    m_drawOutline = draw;
    Repaint();
}

void CEControl::UseTransparency(bool use)
{
    m_useTransparency = use;
    Repaint();
}

void CEControl::TransparentColor(COLORREF color)
{
    m_transparentColor = color;
    Repaint();
}

void CEControl::Opacity(int opacity)
{
    // Out-of-range values are pinned rather than rejected: 300 becomes 255 and -5 becomes 0.
    m_opacity = std::clamp(opacity, 0, 255);
    Repaint();
}

void CEControl::BackgroundDarkening(int level)
{
    // Level 0 means no darkening. PaintBackground treats every level from 1 to 5 the same way.
    m_darkening = std::clamp(level, 0, 5);
    Repaint();
}

void CEControl::BackgroundImage(int id)
{
    // A repaint is skipped only when both the id and the kind match. Setting the same id after
    // BackgroundImageGIF still repaints, because the kind changes.
    if (id == m_backgroundImage && !m_backgroundIsGif) {
        return;
    }
    m_backgroundImage = id;
    m_backgroundIsGif = false;
    Repaint();
}

void CEControl::BackgroundImageGIF(int id)
{
    if (id == m_backgroundImage && m_backgroundIsGif) {
        return;
    }
    m_backgroundImage = id;
    m_backgroundIsGif = true;
    Repaint();
}

void CEControl::Font(CFont* font)
{
    m_font = font;
    Repaint();
}

void CEControl::Text(const CString& text)
{
    m_text = text;
    // m_text is updated even while a window exists, so the value survives the window.
    if (m_pControlWnd && ::IsWindow(m_pControlWnd->m_hWnd)) {
        m_pControlWnd->SetWindowText(text);
    }
    Repaint();
}

void CEControl::Text(int stringId)
{
    CString text;
    text.LoadString(static_cast<UINT>(stringId));
    Text(text);
}

CString CEControl::Text() const
{
    // While a window exists, its current text wins over m_text. This includes text changed
    // directly on the window.
    if (m_pControlWnd && ::IsWindow(m_pControlWnd->m_hWnd)) {
        CString text;
        m_pControlWnd->GetWindowText(text);
        return text;
    }
    return m_text;
}

void CEControl::Visible(bool visible)
{
    m_visible = visible;
    if (m_pControlWnd && ::IsWindow(m_pControlWnd->m_hWnd)) {
        m_pControlWnd->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    }
}

bool CEControl::Visible() const
{
    if (m_pControlWnd && ::IsWindow(m_pControlWnd->m_hWnd)) {
        // This reads the window's own WS_VISIBLE bit, so a shown child of a hidden parent still
        // reports true.
        return (m_pControlWnd->GetStyle() & WS_VISIBLE) != 0;
    }
    return m_visible;
}

void CEControl::Enabled(bool enabled)
{
    m_enabled = enabled;
    if (m_pControlWnd && ::IsWindow(m_pControlWnd->m_hWnd)) {
        m_pControlWnd->EnableWindow(enabled);
    }
    Repaint();
}

bool CEControl::Enabled() const
{
    if (m_pControlWnd && ::IsWindow(m_pControlWnd->m_hWnd)) {
        return m_pControlWnd->IsWindowEnabled() != FALSE;
    }
    return m_enabled;
}

void CEControl::Bounds(const CRect& bounds, bool repaint)
{
    m_bounds = bounds;
    if (m_pControlWnd && ::IsWindow(m_pControlWnd->m_hWnd)) {
        // Bounds are given in app coordinates and converted to actual pixels before the window
        // moves.
        m_pControlWnd->MoveWindow(CEResizer::ToActual(bounds), repaint);
    }
}

CRect CEControl::Bounds() const
{
    if (!m_pControlWnd || !::IsWindow(m_pControlWnd->m_hWnd)) {
        return m_bounds;
    }
    CRect rect;
    m_pControlWnd->GetWindowRect(&rect);
    // A child window reports its position relative to the parent's client area. Other windows keep
    // screen coordinates. Either way, the result is converted back to app coordinates.
    if (CWnd* parent = m_pControlWnd->GetParent(); parent && (m_pControlWnd->GetStyle() & WS_CHILD)) {
        parent->ScreenToClient(&rect);
    }
    return CEResizer::ToApp(rect);
}

void CEControl::Size(CSize size)
{
    // The top-left corner comes from the current bounds (the window's own while it exists), so
    // only the size changes.
    const CRect bounds = Bounds();
    Bounds(CRect(bounds.TopLeft(), size));
}

CSize CEControl::Size() const
{
    return Bounds().Size();
}

void CEControl::InvokeControlHandler(int code)
{
    CWnd* parent = m_pControlWnd ? m_pControlWnd->GetParent() : nullptr;
    // Only a CEDialog parent, or a class derived from one, receives the event. With any other
    // parent, or none, the code is dropped.
    if (parent && parent->IsKindOf(RUNTIME_CLASS(CEDialog))) {
        static_cast<CEDialog*>(parent)->DoControlHandler(this, code);
    }
}

void CEControl::FlushWindowsMessages(UINT first, UINT last, HWND window)
{
    MSG msg;
    // Matching messages are removed without being dispatched, so their handlers never run.
    while (::PeekMessage(&msg, window, first, last, PM_REMOVE)) {
    }
}

void CEControl::PostResetFocusToTopmostDialog()
{
    // A one-shot timer runs after the messages queued now.
    ::SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        if (HWND active = ::GetActiveWindow()) {
            ::SetFocus(active);
        }
    });
}

CRect CEControl::GetParentBounds() const
{
    CWnd* parent = m_pControlWnd ? m_pControlWnd->GetParent() : nullptr;
    // Without a parent window, the full LCD size stands in for the parent's client area.
    CRect client(0, 0, mfc::kLcdWidth, mfc::kLcdHeight);
    if (parent && ::IsWindow(parent->m_hWnd)) {
        parent->GetClientRect(&client);
    }
    return CEResizer::ToApp(client);
}

void CEControl::DrawImageAtLoc(CDC* dc, int x, int y, const CRect& clip, const CImage* image)
{
    if (!dc || !image || image->IsNull()) {
        return;
    }
    // The clip is set inside a saved DC state, so the narrowed clip region does not leak back to
    // the caller.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&clip);
    // x and y are app coordinates and are converted to pixels. The clip rectangle is applied
    // exactly as given.
    const CPoint at = CEResizer::ToActual(CPoint(x, y));
    image->BitBlt(dc, at.x, at.y, SRCCOPY);
    dc->RestoreDC(saved);
}

namespace {

// A one-bit LCD has no shades: a darkened window lays every other pixel of
// black, as a chequer, over what lies below it and paints nothing else.
void DarkenWhatLiesBelow(CDC& dc, const CRect& area)
{
    for (int y = area.top; y < area.bottom; ++y) {
        // Odd rows start one pixel to the right: row 0 sets x = 0, 2, 4 and row 1 sets x = 1, 3,
        // 5, which forms the chequer.
        for (int x = area.left + (y % 2); x < area.right; x += 2) {
            dc.SetPixel(x, y, RGB(0, 0, 0));
        }
    }
}

} // namespace

CRect CEControl::PaintBackground(CDC& dc) const
{
    CRect client;
    // This expects m_pControlWnd to be a live window, since it is used without a null check.
    m_pControlWnd->GetClientRect(&client);
    // A see-through control shows the back colour of the Gadgetry window it
    // sits on.
    COLORREF back = m_backColor;
    if (m_useTransparency) {
        // If the parent is not a CEControl, the control's own back colour is used.
        if (const auto* parent = dynamic_cast<const CEControl*>(m_pControlWnd->GetParent())) {
            back = parent->BackColor();
        }
    }
    // Darkening replaces the fill, so the back colour is not painted at all in that case.
    if (m_darkening > 0) {
        DarkenWhatLiesBelow(dc, client);
    } else {
        dc.FillSolidRect(&client, back);
    }
    if (m_drawOutline) {
        CBrush outline(m_outlineColor);
        dc.FrameRect(&client, &outline);
    }
    // The control's own font takes precedence over the window's font. It stays selected on the DC
    // so the caller's text measuring and drawing use it.
    if (CFont* font = m_font ? m_font : m_pControlWnd->GetFont()) {
        dc.SelectObject(font);
    }
    return client;
}

COLORREF CEControl::CurrentTextColor() const
{
    // Enabled() is virtual and reads the window while one exists, so the window's enabled state
    // chooses the colour.
    return Enabled() ? m_foreColor : m_disabledTextColor;
}
