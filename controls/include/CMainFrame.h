// CMainFrame: the frame window that hosts the drawing core's view inside an
// ESControl's rectangle. Making one gives the drawing core its printer
// object.
#pragma once

#include "mfc/CFrameWnd.h"

class ESControl;
class YInterface;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    // Made by the class record: no host, no drawing core.
    CMainFrame();
    CMainFrame(ESControl* control, YInterface* core);

    YInterface* m_pYInterface = nullptr;
    ESControl* m_pControl = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()
};
