/*
 * Pop-up dialogs share a base that parents itself to the window the user is working in and shows
 * its own help header and body in the main window while open. When the user preferences ask, it
 * disables the dialog beneath and lays a background fader over itself whenever it is itself
 * disabled. OnInitDialog saves the main window's help and applies the dialog look, DoModal puts
 * the saved help back once the modal loop ends, and OnDestroy re-enables the parent.
 * PopupUnderConstruction is the simplest such dialog, binding only a title and an OK button.
 */
#include "KZDialog.h"

#include "KZMainWnd.h"
#include "KZSettings.h"
#include "MainDrawingCore.h"

#include "mfc/CDataExchange.h"
#include "mfc/CWinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(KZDialog, CEPopup)

BEGIN_MESSAGE_MAP(KZDialog, CEPopup)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The window the user is working in, unless the new dialog is the
// application's main window itself.
CWnd* ActiveParentFor(const CWnd* dialog)
{
    return dialog == AfxGetMainWnd() ? nullptr : CWnd::GetActiveWindow();
}

constexpr int kItemTitle = 6091;

} // namespace

// The parent argument is not used: the base gets the active window, or none when this dialog is
// the main window.
KZDialog::KZDialog(int templateId, CWnd* /*parent*/)
    : CEPopup(static_cast<UINT>(templateId), ActiveParentFor(this))
{
    if (KZSettings* settings = OrbelSettings()) {
        m_bDisableParentOnPopup = settings->m_prefs.m_bDisableParentOnPopup;
    }
}

KZDialog::~KZDialog() = default;

void KZDialog::DoDataExchange(CDataExchange* dx)
{
    CEPopup::DoDataExchange(dx);
}

INT_PTR KZDialog::DoModal()
{
    const INT_PTR result = CEPopup::DoModal();
    // Only a dialog with help ids of its own changed the main window's help, so only then is the
    // saved pair written back.
    if (m_bHelpShown) {
        if (KZMainWnd* main = MainKZWnd()) {
            main->HelpHeader(m_nSavedHelpHeader);
            main->HelpBody(m_nSavedHelpBody);
        }
    }
    return result;
}

BOOL KZDialog::OnInitDialog()
{
    // The main window's help is saved even when this dialog has none, but it is replaced only when
    // the dialog has a header or body id above zero.
    m_bHelpShown = m_nHelpHeader > 0 || m_nHelpBody > 0;
    KZMainWnd* main = MainKZWnd();
    if (main) {
        m_nSavedHelpHeader = main->HelpHeader();
        m_nSavedHelpBody = main->HelpBody();
        if (m_bHelpShown) {
            main->HelpHeader(m_nHelpHeader);
            main->HelpBody(m_nHelpBody);
        }
    }
    CEPopup::OnInitDialog();

    CWnd* parent = GetParent();
    // Only a CEDialog parent is disabled here, and its pointer is kept so that OnDestroy can
    // enable it again.
    if (m_bDisableParentOnPopup && parent && parent->IsKindOf(RUNTIME_CLASS(CEDialog))) {
        m_pDisabledParent = static_cast<CEDialog*>(parent);
        m_pDisabledParent->Enabled(false);
    }
    if (KZSettings* settings = OrbelSettings()) {
        BackColor(settings->m_crDialogBack);
        OutlineColor(settings->m_crDialogOutline);
    }
    DrawOutline(true);
    if (m_bDisableParentOnPopup) {
        m_fader.Create(KZBackgroundFader::IDD, this);
    }
    // Above the fader of the dialog below.
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

void KZDialog::Enabled(bool enable)
{
    if (!enable && m_bDisableParentOnPopup) {
        // Disables nest: the fader appears on the first one and hides only when the count returns
        // to zero, so two disables and one enable leave it showing.
        if (m_nDisableCount < 1) {
            m_fader.Visible(true);
        }
        m_nDisableCount = std::max(m_nDisableCount + 1, 0);
    }
    CEControl::Enabled(enable);
    if (enable && m_bDisableParentOnPopup) {
        m_nDisableCount = std::max(m_nDisableCount - 1, 0);
        if (m_nDisableCount == 0) {
            m_fader.Visible(false);
        }
    }
}

void KZDialog::OnSize(UINT type, int cx, int cy)
{
    CEPopup::OnSize(type, cx, cy);
    if (m_bDisableParentOnPopup) {
        m_fader.CoverParent();
    }
}

void KZDialog::OnDestroy()
{
    // The parent is enabled again before the base destroys the window.
    if (m_bDisableParentOnPopup && m_pDisabledParent) {
        m_pDisabledParent->Enabled(true);
        m_pDisabledParent = nullptr;
    }
    // Mouse messages from WM_MOUSEFIRST to WM_MOUSELAST still pending are flushed before the base
    // destroys the window.
    CEControl::FlushWindowsMessages(WM_MOUSEFIRST, WM_MOUSELAST, nullptr);
    CEPopup::OnDestroy();
}

IMPLEMENT_DYNAMIC(PopupUnderConstruction, KZDialog)

BEGIN_MESSAGE_MAP(PopupUnderConstruction, KZDialog)
END_MESSAGE_MAP()

PopupUnderConstruction::PopupUnderConstruction(CWnd* parent) : KZDialog(IDD, parent) {}

PopupUnderConstruction::~PopupUnderConstruction() = default;

void PopupUnderConstruction::DoDataExchange(CDataExchange* dx)
{
    KZDialog::DoDataExchange(dx);
    DDX_Control(dx, kItemTitle, m_staticTitle);
    DDX_Control(dx, IDOK, m_buttonOK);
}

BOOL PopupUnderConstruction::OnInitDialog()
{
    KZDialog::OnInitDialog();
    return TRUE;
}
