// CEMainWnd: the application's main window, a Gadgetry dialog that covers the
// whole screen when made full-screen.
#pragma once

#include "gadgetry/CEDialog.h"

class CEMainWnd : public CEDialog {
    DECLARE_DYNAMIC(CEMainWnd)

public:
    CEMainWnd(UINT templateId, bool fullScreen, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Covers the whole LCD, on top.
    void FullScreen();
    // Lays the controls out again; nothing here.
    virtual void DoAlignment();

private:
    bool m_fullScreen;
};
