/*
 * Implements the dialog end of the handler chain. A control's InvokeControlHandler reaches
 * DoControlHandler, which looks the control up in the map that ControlHandler fills. Each message
 * passes through InterceptIMEMessage before the normal dialog translation, and the background is
 * painted from the CEControl properties.
 */
#include "gadgetry/CEDialog.h"

#include "mfc/CDC.h"

IMPLEMENT_DYNAMIC(CEDialog, CDialog)
IMPLEMENT_DYNAMIC(CEPopup, CEDialog)

BEGIN_MESSAGE_MAP(CEDialog, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CEDialog::CEDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), CEControl(this) {}

CEDialog::~CEDialog() = default;

BOOL CEDialog::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

BOOL CEDialog::PreTranslateMessage(MSG* msg)
{
    if (InterceptIMEMessage(msg)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL CEDialog::InterceptIMEMessage(MSG*)
{
    return FALSE;
}

void CEDialog::UpdateControls(bool) {}

void CEDialog::ControlHandler(CEControl* control, ControlHandlerFn handler, void* user)
{
    // Registering again for the same control replaces its handler. Passing a null handler removes
    // the entry.
    if (handler) {
        m_handlers[control] = Handler{handler, user};
    } else {
        m_handlers.erase(control);
    }
}

void CEDialog::DoControlHandler(CEControl* control, int code)
{
    auto it = m_handlers.find(control);
    if (it != m_handlers.end()) {
        it->second.fn(control, code, it->second.user);
    }
}

BOOL CEDialog::OnEraseBkgnd(CDC* dc)
{
    PaintBackground(*dc);
    // Returning TRUE tells Windows the background is already erased.
    return TRUE;
}

CEPopup::CEPopup(UINT templateId, CWnd* parent) : CEDialog(templateId, parent) {}
