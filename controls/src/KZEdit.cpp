/*
 * Two edit controls. KZEdit is a standard edit given the settings' edit colours and font.
 * KZIMEEdit is a static that imitates an edit for input-method text: it keeps its own cursor
 * index, edits its text from intercepted key messages and draws a blinking caret itself.
 * RecalcCursor measures the text before the cursor to place a two-pixel caret rectangle and starts
 * a timer. Each tick XOR-draws the caret, so alternate ticks draw and erase it, and the
 * invalidation on every change repaints it away.
 */
#include "KZEdit.h"

#include "KZSettings.h"

#include "mfc/CDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(KZEdit, CEEdit)
IMPLEMENT_DYNAMIC(KZIMEEdit, CEStatic)

BEGIN_MESSAGE_MAP(KZIMEEdit, CEStatic)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Applied in the constructor, before any window exists, and again in PreSubclassWindow.
void ApplyEditLook(CEEdit& edit)
{
    KZSettings* settings = OrbelSettings();
    edit.ForeColor(settings->m_crEditText);
    edit.BackColor(settings->m_crEditBack);
    edit.Font(&settings->m_fonts[10]);
}

} // namespace

KZEdit::KZEdit()
{
    ApplyEditLook(*this);
}

void KZEdit::PreSubclassWindow()
{
    CEEdit::PreSubclassWindow();
    // Again, so that the window has them (the font through WM_SETFONT).
    ApplyEditLook(*this);
}

void KZIMEEdit::PreSubclassWindow()
{
    CEStatic::PreSubclassWindow();
    KZSettings* settings = OrbelSettings();
    ForeColor(settings->m_crArrow);
    BackColor(settings->m_crIMEEditBack);
    Font(&settings->m_fontIMEEdit);
    RecalcCursor();
}

// The stored position may lie outside the text: with "abc", a position of 10 gives caret index 3
// and a negative position gives 0.
int KZIMEEdit::CaretIndex(const CString& text) const
{
    return std::clamp(m_nCursorPos, 0, text.GetLength());
}

// Returns TRUE for a message it consumed and FALSE to let it pass; a null message, tab, and keys
// other than left, right and delete pass.
BOOL KZIMEEdit::InterceptIMEMessage(MSG* msg)
{
    if (!msg) {
        return FALSE;
    }
    const CString text = Text();
    const int p = CaretIndex(text);
    const CString left = text.Left(p);
    const CString right = text.Mid(p);
    if (msg->message == WM_CHAR) {
        const auto ch = static_cast<wchar_t>(msg->wParam);
        if (ch == L'\t') {
            return FALSE;
        }
        if (ch == L'\b') {
            if (p >= 1) {
                // With "abc" and the cursor at 2, backspace leaves "ac" with the cursor at 1; at
                // position 0 nothing changes but the key is still consumed.
                Text(left.Left(p - 1) + right);
                // Text already recalculated the caret with the old position, so this second
                // recalculation places it at the new one.
                m_nCursorPos = p - 1;
                RecalcCursor();
            }
            return TRUE;
        }
        Text(left + CString(ch) + right);
        m_nCursorPos = p + 1;
        RecalcCursor();
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN) {
        // Arrow keys are consumed without moving the cursor.
        if (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT) {
            return TRUE;
        }
        if (msg->wParam == VK_DELETE) {
            if (p < text.GetLength()) {
                // The cursor index stays as it is, since only the text after it shrinks.
                Text(left + right.Mid(1));
            }
            return TRUE;
        }
    }
    return FALSE;
}

void KZIMEEdit::Text(const CString& text)
{
    CEStatic::Text(text);
    RecalcCursor();
}

CString KZIMEEdit::Text() const
{
    return CEStatic::Text();
}

void KZIMEEdit::CursorPos(int position)
{
    m_nCursorPos = position;
    RecalcCursor();
}

void KZIMEEdit::CursorVisible(bool visible)
{
    KillCursorTimer();
    m_bCursorVisible = visible;
    RecalcCursor();
}

void KZIMEEdit::KillCursorTimer()
{
    if (m_nCursorTimer) {
        // The id is cleared even when the window is gone, so that the next RecalcCursor starts a
        // fresh timer.
        if (::IsWindow(m_hWnd)) {
            KillTimer(m_nCursorTimer);
        }
        m_nCursorTimer = 0;
    }
}

void KZIMEEdit::RecalcCursor()
{
    if (!::IsWindow(m_hWnd)) {
        return; // measured and blinking once the window exists
    }
    Invalidate(TRUE);
    // A hidden caret is only erased by the repaint, and no timer is started for it.
    if (!m_bCursorVisible) {
        return;
    }
    CDC* dc = GetDC();
    CFont* previous = Font() ? dc->SelectObject(Font()) : nullptr;
    CRect measured;
    GetClientRect(&measured);
    const CString text = Text();
    const CString before = text.Left(CaretIndex(text));
    // With nothing before the cursor, the measured "|" gives the caret its height at the left
    // edge.
    if (!before.IsEmpty()) {
        dc->DrawText(before, &measured, DT_CALCRECT | DT_NOPREFIX);
        m_rcCursor = CRect(measured.right, measured.top, measured.right + 2, measured.bottom);
    } else {
        dc->DrawText(L"|", &measured, DT_CALCRECT | DT_NOPREFIX);
        m_rcCursor = CRect(measured.left, measured.top, measured.left + 2, measured.bottom);
    }
    if (previous) {
        dc->SelectObject(previous);
    }
    ReleaseDC(dc);
    if (!m_nCursorTimer) {
        // Started once; after that only KillCursorTimer stops it.
        m_nCursorTimer = SetTimer(kCursorTimer, kBlinkMs);
    }
}

void KZIMEEdit::DrawCursor()
{
    CDC* dc = GetDC();
    const int rop = dc->SetROP2(R2_XORPEN);
    CPen pen(PS_SOLID, 1, KZSettings::kDefaultCaret);
    CPen* previous = dc->SelectObject(&pen);
    // Both edges included: the caret is three columns wide.
    for (int x = m_rcCursor.left; x <= m_rcCursor.right; ++x) {
        dc->MoveTo(x, m_rcCursor.top);
        dc->LineTo(x, m_rcCursor.bottom);
    }
    dc->SelectObject(previous);
    dc->SetROP2(rop);
    ReleaseDC(dc);
}

void KZIMEEdit::OnTimer(UINT_PTR id)
{
    if (m_bCursorVisible) {
        DrawCursor();
    }
    CEStatic::OnTimer(id);
}

void KZIMEEdit::OnDestroy()
{
    KillCursorTimer();
    CEStatic::OnDestroy();
}
