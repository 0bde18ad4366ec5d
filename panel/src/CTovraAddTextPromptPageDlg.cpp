/*
 * A bordered pop-up that shows a title over a two-line edit box holding a starting text, all of it
 * selected, so typing replaces it. Return copies the box's text into m_strText and ends the dialog
 * with IDOK. Left, when it reaches the dialog window, and the Menu key end it with IDCANCEL. A
 * 20-second timer only cycles a counter. The keys go through PreTranslateMessage before the edit
 * box sees them.
 */
#include "CTovraAddTextPromptPageDlg.h"

#include "TovraControlsResources.h"
#include "TovraSupport.h"
#include "mfc/CDataExchange.h"

IMPLEMENT_DYNAMIC(CTovraAddTextPromptPageDlg, CEPopup)

BEGIN_MESSAGE_MAP(CTovraAddTextPromptPageDlg, CEPopup)
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Timer id 1 fires every 20000 ms; the tick count wraps at 4.
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 20000;
constexpr int kTicksCounted = 4;

} // namespace

CTovraAddTextPromptPageDlg::CTovraAddTextPromptPageDlg(CWnd* parent, CString title, CString text)
    : CEPopup(IDD_TEXT_PROMPT, parent), m_strTitle(title), m_strText(text)
{
    // Made once here; OnInitDialog applies it to both controls only if a handle was created, and
    // otherwise the controls keep their own font.
    TovraSupport::createTovraFont(&m_font, nullptr);
}

void CTovraAddTextPromptPageDlg::DoDataExchange(CDataExchange* dx)
{
    CEPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_DIALOG_TITLE, m_Title);
    DDX_Control(dx, IDC_PROMPT_TEXT, m_Edit);
}

BOOL CTovraAddTextPromptPageDlg::OnInitDialog()
{
    CEPopup::OnInitDialog();
    SetFocus();
    // SWP_NOSIZE keeps the template's size; only the position moves.
    SetWindowPos(nullptr, -1, -1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Needs m_Title and m_Edit attached to their controls, so it comes after the base
    // OnInitDialog.
    UpdateMessageText();
    if (m_font.GetSafeHandle()) {
        m_Title.SetFont(&m_font);
        m_Edit.SetFont(&m_font);
    }
    m_Edit.SetFocus();
    // An end one past the last character selects the whole text: for "abc", (0, 4) covers all
    // three characters.
    m_Edit.SetSel(0, m_strText.GetLength() + 1);
    Invalidate(TRUE);
    // FALSE because the focus was already put in the edit box; TRUE would let the dialog manager
    // choose the focus control.
    return FALSE;
}

void CTovraAddTextPromptPageDlg::SetMessageText(CString text)
{
    m_Edit.SetWindowText(text);
}

void CTovraAddTextPromptPageDlg::UpdateMessageText()
{
    m_Title.SetWindowText(m_strTitle);
    SetMessageText(m_strText);
}

void CTovraAddTextPromptPageDlg::OnBnClickedOk()
{
    // After this, m_strText holds what the user typed in place of the starting text.
    m_strText.Empty();
    m_Edit.GetWindowText(m_strText);
}

void CTovraAddTextPromptPageDlg::CancelDialog()
{
    StopTimer();
    EndDialog(IDCANCEL);
}

void CTovraAddTextPromptPageDlg::KeyLeftPressed()
{
    CancelDialog();
}

void CTovraAddTextPromptPageDlg::KeyReturnPressed()
{
    StopTimer();
    EndDialog(IDOK);
}

void CTovraAddTextPromptPageDlg::StartTimer()
{
    // Each start counts again from zero.
    m_nTickCount = 0;
    m_nTimerID = SetTimer(kTickTimer, kTickMs, nullptr);
}

void CTovraAddTextPromptPageDlg::StopTimer()
{
    // KillTimer needs a live window; the id is cleared either way, so a second call does nothing.
    if (m_nTimerID != 0 && ::IsWindow(m_hWnd)) {
        KillTimer(m_nTimerID);
    }
    m_nTimerID = 0;
}

void CTovraAddTextPromptPageDlg::OnTimer(UINT_PTR id)
{
    if (id == kTickTimer) {
        // Counts 0, 1, 2, 3, 0…; nothing in this file reads it.
        m_nTickCount = (m_nTickCount + 1) % kTicksCounted;
        return;
    }
    CEPopup::OnTimer(id);
}

// Keys are seen here before the edit box gets them: Return takes the text
// and the Menu key cancels wherever the focus is; every other key down goes
// to the edit box as it is, which edits with it.
BOOL CTovraAddTextPromptPageDlg::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_KEYDOWN:
        if (msg->wParam == VK_RETURN) {
            OnBnClickedOk();
            KeyReturnPressed();
        }
        // FALSE still dispatches the key down, so keys other than Return reach the edit box
        // unchanged.
        return FALSE;
    case WM_KEYUP:
        // These key ups are dispatched without the base class seeing them; the F11 key up is
        // swallowed.
        if (msg->wParam == VK_UP || msg->wParam == VK_DOWN || msg->wParam == VK_LEFT || msg->wParam == VK_RETURN) {
            return FALSE;
        }
        if (msg->wParam == VK_F11) {
            return TRUE;
        }
        return CEPopup::PreTranslateMessage(msg);
    case WM_SYSKEYDOWN:
        // Cancels wherever the focus is, and TRUE keeps the key from being dispatched.
        if (msg->wParam == VK_MENU) {
            CancelDialog();
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Keys that reach the dialog window itself, where it has the focus.
void CTovraAddTextPromptPageDlg::OnKeyDown(UINT key, UINT repeats, UINT flags)
{
    if (key == VK_RETURN) {
        KeyReturnPressed();
    } else if (key == VK_LEFT) {
        KeyLeftPressed();
    }
    // The base class gets every key, including the ones handled above.
    CEPopup::OnKeyDown(key, repeats, flags);
}
