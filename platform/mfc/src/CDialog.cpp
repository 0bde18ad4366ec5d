/*
 * Runs dialogs built from a DialogTemplate, modal or modeless. DoModal and Create find the
 * template (inline first, then by id) and pass it to CreateFromTemplate. CreateFromTemplate places
 * the window from dialog units, creates it hidden, adds the controls with the dialog font, sends
 * WM_INITDIALOG, then sets the focus and shows it. OnOK and OnCancel end through EndDialog, which
 * stops the modal loop or stores the result. IsDialogMessage, reached from PreTranslateMessage,
 * turns Return, Escape, Tab and the arrows into commands and focus moves over the controls that
 * can take focus.
 */
#include "mfc/CDialog.h"

#include "DialogUnits.h"
#include "WindowTree.h"
#include "Windowing.h"

#include "mfc/CWinApp.h"
#include "mfc/Resources.h"

#include <algorithm>

using namespace mfc::detail;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

bool TakesFocus(const WindowRecord& control)
{
    // Hidden, disabled and static controls never get the focus, whatever their tab style.
    return (control.style & WS_VISIBLE) && !(control.style & WS_DISABLED) && !IsClassName(control.className, L"STATIC");
}

// The next control of the dialog after current (or before it) that can take
// the focus; with tabStops only controls marked WS_TABSTOP.
WindowRecord* NeighbourControl(WindowRecord& dialog, const WindowRecord* current, bool forward, bool tabStops)
{
    const auto& controls = dialog.children;
    if (controls.empty()) {
        return nullptr;
    }
    const auto count = static_cast<std::ptrdiff_t>(controls.size());
    auto at = std::find(controls.begin(), controls.end(), current);
    // A current that is not among the controls, such as null, starts just before the first
    // (forward) or just after the last (backward), so the search begins at one end.
    std::ptrdiff_t index = at == controls.end() ? (forward ? -1 : count) : at - controls.begin();
    // At most count steps, so each control is checked once and current itself comes last; it is
    // returned if it is the only control that takes focus.
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        // Wraps in both directions: with 4 controls, backward from 0 gives (-1 % 4 + 4) % 4 = 3,
        // and forward from 3 gives 4 % 4 = 0.
        index = ((forward ? index + 1 : index - 1) % count + count) % count;
        WindowRecord* candidate = controls[static_cast<size_t>(index)];
        if (TakesFocus(*candidate) && (!tabStops || (candidate->style & WS_TABSTOP))) {
            return candidate;
        }
    }
    return nullptr;
}

WindowRecord* FirstTabStop(WindowRecord& dialog)
{
    return NeighbourControl(dialog, nullptr, true, true);
}

// Focus to a control as the dialog gives it: an edit's whole text selected.
void FocusControl(HWND control)
{
    SetFocusTo(control);
    // Only controls that report DLGC_HASSETSEL get EM_SETSEL from 0 to -1, which selects all their
    // text.
    if (Send(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        Send(control, EM_SETSEL, 0, -1);
    }
}

void MoveFocus(WindowRecord& dialog, WindowRecord& from, bool forward, bool tabStops)
{
    if (WindowRecord* next = NeighbourControl(dialog, &from, forward, tabStops)) {
        FocusControl(next->handle);
    }
}

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog()
{
    if (m_hWnd) {
        DestroyWindow();
    }
}

std::optional<mfc::DialogTemplate> CDialog::FindTemplate() const
{
    if (m_inlineTemplate) {
        return m_inlineTemplate;
    }
    // An inline template from InitModalIndirect takes precedence over the one looked up by
    // m_nIDHelp.
    return mfc::FindDialogTemplate(m_nIDHelp);
}

BOOL CDialog::InitModalIndirect(const mfc::DialogTemplate& dialogTemplate, CWnd* parent)
{
    m_inlineTemplate = dialogTemplate;
    // A null parent keeps the parent given to the constructor.
    if (parent) {
        m_pParentWnd = parent;
    }
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    const std::optional<mfc::DialogTemplate> found = FindTemplate();
    if (!found) {
        return -1;
    }
    CWnd* ownerWnd = m_pParentWnd;
    if (!ownerWnd) {
        CWnd* main = AfxGetMainWnd();
        // With no parent, the main window becomes the owner unless it is this dialog or its window
        // is gone.
        ownerWnd = main && main != this && ::IsWindow(main->m_hWnd) ? main : nullptr;
    }
    HWND owner = nullptr;
    if (WindowRecord* ownerRecord = ownerWnd ? Find(ownerWnd->m_hWnd) : nullptr) {
        // The owner is the top-level window above that window, so a child window as parent still
        // disables its whole top-level window.
        owner = TopLevelOf(*ownerRecord).handle;
    }
    // The owner takes no keys while the dialog is up.
    const bool reenableOwner = owner && ::IsWindowEnabled(owner);
    if (reenableOwner) {
        ::EnableWindow(owner, FALSE);
    }
    m_nModalResult = -1;
    // If WF_CONTINUEMODAL has been cleared by the time creation returns, RunModalLoop is skipped
    // and m_nModalResult, reset to -1 here, is the result.
    m_nFlags |= WF_CONTINUEMODAL;
    int result = -1;
    if (CreateFromTemplate(*found, CWnd::FromHandle(owner), true)) {
        result = (m_nFlags & WF_CONTINUEMODAL) ? RunModalLoop() : m_nModalResult;
        if (::IsWindow(m_hWnd)) {
            SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    // The owner is enabled again only if this call disabled it, so an owner that was already
    // disabled stays disabled.
    if (reenableOwner && ::IsWindow(owner)) {
        ::EnableWindow(owner, TRUE);
    }
    if (owner && ::IsWindow(owner)) {
        ::SetActiveWindow(owner);
    }
    // The dialog window is destroyed on every path; result stays -1 when the template is missing
    // or creation fails.
    DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDHelp = templateId;
    if (parent) {
        m_pParentWnd = parent;
    }
    const std::optional<mfc::DialogTemplate> found = FindTemplate();
    return found && CreateFromTemplate(*found, m_pParentWnd, false);
}

BOOL CDialog::CreateIndirect(const mfc::DialogTemplate& dialogTemplate, CWnd* parent)
{
    if (parent) {
        m_pParentWnd = parent;
    }
    return CreateFromTemplate(dialogTemplate, m_pParentWnd, false);
}

BOOL CDialog::CreateFromTemplate(const mfc::DialogTemplate& dialogTemplate, CWnd* parent, bool modal)
{
    m_template = dialogTemplate;
    const DialogUnits units(dialogTemplate.pointSize);
    // Template position and size are in dialog units, converted to pixels with the template's
    // point size.
    CRect rect = units.ToPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
    WindowRecord* parentRecord = parent ? Find(parent->m_hWnd) : nullptr;
    const bool child = (dialogTemplate.style & WS_CHILD) != 0;
    // A WS_CHILD dialog keeps the converted template position unchanged.
    if (!child) {
        WindowRecord* owner = parentRecord ? &TopLevelOf(*parentRecord) : nullptr;
        if (dialogTemplate.style & DS_CENTER) {
            const CRect area = owner ? ScreenRect(*owner) : CRect(0, 0, kScreenWidth, kScreenHeight);
            // For an owner at (100,50)-(900,650) and a 200 by 100 dialog: x = 100 + (800 - 200) /
            // 2 = 400, y = 50 + (600 - 100) / 2 = 300. With no owner the kScreenWidth by
            // kScreenHeight area is used.
            rect.MoveToXY(area.left + (area.Width() - rect.Width()) / 2, area.top + (area.Height() - rect.Height()) / 2);
        } else if (owner) {
            // Without DS_CENTER the template position counts from the owner's client origin.
            rect.OffsetRect(ClientOrigin(*owner));
        }
    }
    CREATESTRUCT cs;
    cs.lpszClass = L"#32770";
    cs.lpszName = dialogTemplate.caption.c_str();
    // Created hidden; it is shown only after its controls exist and WM_INITDIALOG has run, and
    // only when modal or WS_VISIBLE.
    cs.style = static_cast<LONG>(dialogTemplate.style & ~WS_VISIBLE);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.hwndParent = parentRecord ? parentRecord->handle : nullptr;
    if (!PreCreateWindow(cs) || !mfc::detail::CreateWindowFor(this, cs, 0, false)) {
        return FALSE;
    }
    const HWND self = m_hWnd;
    m_font = std::make_unique<CFont>();
    // The template gives whole points and CreatePointFont takes tenths. If the face cannot be
    // opened the font is dropped, and the dialog and its controls get a null WM_SETFONT.
    if (!m_font->CreatePointFont(dialogTemplate.pointSize * 10, dialogTemplate.fontName.c_str())) {
        m_font.reset();
    }
    const WPARAM font = reinterpret_cast<WPARAM>(m_font ? m_font->GetSafeHandle() : nullptr);
    Send(self, WM_SETFONT, font, FALSE);
    for (const mfc::DialogControl& control : dialogTemplate.controls) {
        // A control that fails to be created is skipped without failing the dialog.
        if (HWND made = CreateTemplateControl(self, control, units)) {
            Send(made, WM_SETFONT, font, FALSE);
        }
    }
    WindowRecord* dialog = Find(self);
    WindowRecord* firstTabStop = dialog ? FirstTabStop(*dialog) : nullptr;
    // wParam carries the first tab stop; a nonzero return asks the dialog to set the focus itself.
    const LRESULT setFocus =
        Send(self, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop ? firstTabStop->handle : nullptr), 0);
    // Looked up again because the init handler may have destroyed the dialog, which leaves the
    // earlier pointer stale and makes creation fail.
    dialog = Find(self);
    if (!dialog) {
        return FALSE;
    }
    const bool show = modal || (dialogTemplate.style & WS_VISIBLE);
    if (show && setFocus) {
        // The first tab stop is searched again since WM_INITDIALOG may have changed the controls;
        // with none, the dialog window itself gets the focus.
        WindowRecord* first = FirstTabStop(*dialog);
        if (first) {
            FocusControl(first->handle);
        } else {
            SetFocusTo(self);
        }
    }
    if (show && Find(self)) {
        Show(*Find(self), SW_SHOW);
    }
    return Find(self) != nullptr;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    // Fills the controls from the members before the dialog is shown; returning TRUE lets
    // CreateFromTemplate focus the first tab stop.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // UpdateData as defined in CDataExchange.cpp always returns TRUE, so OK always ends the dialog
    // after reading the controls back.
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    // Without either modal flag, as for a dialog made by Create, the result is only stored in
    // m_nModalResult.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        EndModalLoop(result);
    } else {
        m_nModalResult = result;
    }
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    // The rect comes in dialog units; right and bottom become width and height, are converted with
    // the template's point size, and are written back as pixels.
    const DialogUnits units(m_template.pointSize);
    *rect = units.ToPixels(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

void CDialog::NextDlgCtrl() const
{
    WindowRecord* dialog = Find(m_hWnd);
    // If the focused window is not one of this dialog's controls, the search starts from the first
    // control.
    WindowRecord* focus = Find(::GetFocus());
    if (dialog) {
        if (WindowRecord* next = NeighbourControl(*dialog, focus, true, true)) {
            // Unlike Tab through IsDialogMessage, this moves the focus without selecting an edit's
            // text.
            SetFocusTo(next->handle);
        }
    }
}

void CDialog::PrevDlgCtrl() const
{
    WindowRecord* dialog = Find(m_hWnd);
    WindowRecord* focus = Find(::GetFocus());
    if (dialog) {
        if (WindowRecord* previous = NeighbourControl(*dialog, focus, false, true)) {
            SetFocusTo(previous->handle);
        }
    }
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control && ::IsWindow(control->m_hWnd)) {
        control->SetFocus();
    }
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Only keyboard messages reach the dialog key handling; anything else returns FALSE.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) {
        return FALSE;
    }
    return ::IsDialogMessage(m_hWnd, msg);
}

// The dialog's keyboard handling for keys meant for one of its controls:
// Return and Escape end the dialog, Tab and the arrows move the focus, unless
// the control asks for those keys (WM_GETDLGCODE). Keys for the dialog window
// itself are left to its own handlers.
BOOL IsDialogMessage(HWND dialogHandle, MSG* msg)
{
    WindowRecord* dialog = Find(dialogHandle);
    WindowRecord* target = msg ? Find(msg->hwnd) : nullptr;
    // Messages for the dialog window itself, or for windows outside it, are not handled here.
    if (!dialog || !target || target == dialog || !IsDescendant(*target, *dialog)) {
        return FALSE;
    }
    if (msg->message != WM_KEYDOWN && msg->message != WM_CHAR) {
        return FALSE;
    }
    // The control is asked which keys it wants, given the key and the message.
    const auto code = static_cast<UINT>(Send(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
    if (code & DLGC_WANTALLKEYS) {
        return FALSE;
    }
    if (msg->message == WM_CHAR) {
        const bool dialogKey = msg->wParam == L'\r' || msg->wParam == 0x1B || msg->wParam == L'\t';
        // Character messages for the dialog's own keys are reported handled, so the control does
        // not also take the character; Tab passes through when the control wants tabs.
        return dialogKey && !(msg->wParam == L'\t' && (code & DLGC_WANTTAB)) ? TRUE : FALSE;
    }
    switch (msg->wParam) {
    case VK_RETURN: {
        // A focused push button clicks itself; from any other control Return clicks IDOK. Either
        // way lParam is the focused control.
        const int id = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ? static_cast<int>(target->id) : IDOK;
        Send(dialogHandle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
             reinterpret_cast<LPARAM>(msg->hwnd));
        return TRUE;
    }
    case VK_ESCAPE:
        Send(dialogHandle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    case VK_TAB:
        if (code & DLGC_WANTTAB) {
            return FALSE;
        }
        MoveFocus(*dialog, *target, true, true);
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) {
            return FALSE;
        }
        // Right and Down move forward, Left and Up backward, over every focusable control
        // regardless of WS_TABSTOP.
        MoveFocus(*dialog, *target, msg->wParam == VK_RIGHT || msg->wParam == VK_DOWN, false);
        return TRUE;
    default:
        return FALSE;
    }
}
