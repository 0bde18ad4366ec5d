/*
 * Draws a label and sets fonts for a label and an edit control built on CEControl. The label
 * paints its own background through PaintBackground, unless m_dontDrawBackground is set, and then
 * draws its window text in the current text colour. That text is placed by an alignment given to
 * the label, or else by its Windows static style. Erasing is skipped because painting covers the
 * label. A left click calls the handler set with ButtonDownHandler, passing its user pointer. Font
 * setters pass the font to the window once one exists, and to CEControl in every case.
 */
#include "gadgetry/CEStatic.h"

#include "mfc/CDC.h"
#include "mfc/WinUser.h"
#include "mfc/WindowDC.h"

IMPLEMENT_DYNAMIC(CEStatic, CStatic)
IMPLEMENT_DYNAMIC(CEEdit, CEdit)

BEGIN_MESSAGE_MAP(CEStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

UINT FormatOf(int alignment)
{
    // Each case is single-line; Align_Left and any unknown value fall to left and vertically
    // centred.
    switch (alignment) {
    case CEControl::Align_Center:
        return DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    case CEControl::Align_Right:
        return DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    case CEControl::Align_Top:
        return DT_CENTER | DT_TOP | DT_SINGLELINE;
    case CEControl::Align_Bottom:
        return DT_CENTER | DT_BOTTOM | DT_SINGLELINE;
    default:
        return DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    }
}

UINT FormatOfStyle(DWORD style)
{
    // As a Windows static draws: text is vertically centred only with SS_CENTERIMAGE, and
    // otherwise sits at the top.
    UINT format = DT_SINGLELINE | ((style & SS_CENTERIMAGE) ? DT_VCENTER : DT_TOP);
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        return format | DT_CENTER;
    case SS_RIGHT:
        return format | DT_RIGHT;
    default:
        return format | DT_LEFT;
    }
}

} // namespace

CEStatic::CEStatic() : CEControl(this) {}

void CEStatic::Font(CFont* font)
{
    if (::IsWindow(m_hWnd)) {
        SetFont(font, FALSE);
    }
    CEControl::Font(font);
}

void CEStatic::ButtonDownHandler(ButtonDownFn handler, void* user)
{
    m_buttonDown = handler;
    m_buttonDownUser = user;
}

void CEStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    if (m_dontDrawBackground) {
        GetClientRect(&client);
    } else {
        client = PaintBackground(dc);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(CurrentTextColor());
    CString text;
    GetWindowText(text);
    // Once an alignment is given it overrides the style: SS_CENTER with Align_Left draws left and
    // vertically centred.
    const UINT format = m_alignment ? FormatOf(*m_alignment) : FormatOfStyle(GetStyle());
    // DT_NOPREFIX shows an ampersand as itself instead of underlining the next letter.
    dc.DrawText(text, &client, format | DT_NOPREFIX);
}

BOOL CEStatic::OnEraseBkgnd(CDC*)
{
    return TRUE; // OnPaint fills the whole label
}

void CEStatic::OnLButtonDown(UINT, CPoint)
{
    if (m_buttonDown) {
        m_buttonDown(this, m_buttonDownUser);
    }
}

CEEdit::CEEdit() : CEControl(this) {}

void CEEdit::Font(CFont* font)
{
    if (::IsWindow(m_hWnd)) {
        SetFont(font, TRUE);
    }
    CEControl::Font(font);
}
