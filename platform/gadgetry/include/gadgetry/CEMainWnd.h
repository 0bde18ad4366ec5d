// CEMainWnd: the application's main window, a Gadgetry dialog that covers the
// whole screen when made full-screen.
#pragma once

#include "gadgetry/CEDialog.h"

class CEMainWnd : public CEDialog {
    DECLARE_DYNAMIC(CEMainWnd)

public:
    CEMainWnd(UINT templateId, bool fullScreen, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // True: covers the whole LCD, on top, now and whenever the dialog opens;
    // false: stays where it is.
    void FullScreen(bool fullScreen = true);
    bool IsFullScreen() const { return m_fullScreen; }
    // Lays the controls out again; nothing here.
    virtual void DoAlignment();

private:
    bool m_fullScreen;
};
