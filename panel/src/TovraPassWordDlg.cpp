/*
 * A password pop-up in which the arrow keys type letters. Each arrow adds its letter to
 * m_strPassword and a star to the stars control, up to MAX_PASSWORD_LENGTH stars.
 * PreTranslateMessage lets key-down messages reach OnKeyDown unchanged; Return ends the dialog
 * with IDOK and the menu key with IDCANCEL. SetPassword only rewrites the stars that are shown.
 */
#include "TovraPassWordDlg.h"

#include "TovraControlsResources.h"
#include "TovraSupport.h"
#include "mfc/CDataExchange.h"

IMPLEMENT_DYNAMIC(TovraPassWordDlg, CEPopup)

BEGIN_MESSAGE_MAP(TovraPassWordDlg, CEPopup)
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

namespace {

// The letter of an arrow key, or null for another key.
const wchar_t* LetterOf(UINT key)
{
    switch (key) {
    case VK_LEFT: return L"L";
    case VK_UP: return L"U";
    case VK_RIGHT: return L"R";
    case VK_DOWN: return L"D";
    default: return nullptr;
    }
}

} // namespace

TovraPassWordDlg::TovraPassWordDlg(CWnd* parent) : CEPopup(IDD_PASSWORD, parent) {}

void TovraPassWordDlg::DoDataExchange(CDataExchange* dx)
{
    CEPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_PASSWORD_STARS, m_Stars);
    DDX_Control(dx, IDC_DIALOG_TITLE, m_Title);
}

BOOL TovraPassWordDlg::OnInitDialog()
{
    CEPopup::OnInitDialog();
    SetFocus();
    // If the font cannot be created, the title keeps the font of its template.
    if (TovraSupport::createTovraFont(&m_font, nullptr)) {
        m_Title.SetFont(&m_font);
    }
    m_Title.SetWindowText(m_strTitle);
    m_Stars.SetWindowText(L"");
    SetWindowPos(nullptr, -1, -1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Invalidate(TRUE);
    // The focus stays with the dialog, which takes the arrows.
    return FALSE;
}

// Keys go to the dialog as they are: the arrows are letters here, not moves
// between controls.
BOOL TovraPassWordDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        // Answering FALSE skips the dialog's own key handling, so the message is dispatched to
        // OnKeyDown.
        return FALSE;
    }
    return CEPopup::PreTranslateMessage(msg);
}

void TovraPassWordDlg::SetPassword(CString text)
{
    if (::IsWindow(m_Stars.m_hWnd)) {
        // The call may come before the dialog or its controls exist.
        m_Stars.SetWindowText(text);
    }
}

void TovraPassWordDlg::OnKeyDown(UINT key, UINT repeats, UINT flags)
{
    if (const wchar_t* letter = LetterOf(key)) {
        CString stars;
        m_Stars.GetWindowText(stars);
        // The count of stars limits the entry; the stars and the password grow together, one for
        // one.
        if (stars.GetLength() < MAX_PASSWORD_LENGTH) {
            m_strPassword += letter;
            m_Stars.SetWindowText(stars + L"*");
        }
    } else if (key == VK_RETURN) {
        EndDialog(IDOK);
    }
}

void TovraPassWordDlg::OnSysKeyDown(UINT key, UINT repeats, UINT flags)
{
    if (key == VK_MENU) {
        EndDialog(IDCANCEL);
        return;
    }
    CEPopup::OnSysKeyDown(key, repeats, flags);
}
