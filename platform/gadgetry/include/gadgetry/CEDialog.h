// CEDialog: the Gadgetry dialog, an MFC dialog with the CEControl mix-in. It
// paints its background and outline from the properties, keeps a handler per
// control (InvokeControlHandler runs it) and lets a derived class take
// keyboard messages first (InterceptIMEMessage). CEPopup is the pop-up kind.
#pragma once

#include "gadgetry/CEControl.h"
#include "mfc/CDialog.h"

#include <map>

class CEDialog : public CDialog, public CEControl {
    DECLARE_DYNAMIC(CEDialog)

public:
    using ControlHandlerFn = void (*)(CEControl* control, int code, void* user);

    explicit CEDialog(UINT templateId, CWnd* parent = nullptr);
    ~CEDialog() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // TRUE when the message was used up; the dialog then drops it.
    virtual BOOL InterceptIMEMessage(MSG* msg);
    // Brings the dialog's controls in line with its state; nothing here.
    virtual void UpdateControls(bool initial);

    void ControlHandler(CEControl* control, ControlHandlerFn handler, void* user);
    // Runs the handler kept for the control, when there is one.
    virtual void DoControlHandler(CEControl* control, int code);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    struct Handler {
        ControlHandlerFn fn = nullptr;
        void* user = nullptr;
    };
    std::map<CEControl*, Handler> m_handlers;
};

class CEPopup : public CEDialog {
    DECLARE_DYNAMIC(CEPopup)

public:
    explicit CEPopup(UINT templateId, CWnd* parent = nullptr);
};
