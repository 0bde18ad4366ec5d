/*
 * The frame window that holds the drawing core's view inside an ESControl. The constructor gives
 * the core a printer object with orientation 0. OnCreate reparents the frame to the control and
 * sets up the view over the frame's client area.
 */
#include "CMainFrame.h"

#include "ESControl.h"

#include "easel/YInterface.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

// With a null core, the frame leaves printer and view setup undone.
CMainFrame::CMainFrame(ESControl* control, YInterface* core) : m_pYInterface(core), m_pControl(control)
{
    if (m_pYInterface) {
        m_pYInterface->CreateNewPrinterObj(L"");
        m_pYInterface->SetPrinterOrient(0);
    }
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1) {
        return -1;
    }
    // Reparents only when the control's window exists.
    if (m_pControl && ::IsWindow(m_pControl->m_hWnd)) {
        SetParent(m_pControl);
    }
    if (m_pYInterface) {
        // The view fills the frame, in the LCD's pixels.
        CRect client;
        GetClientRect(&client);
        m_pYInterface->SetupView(client.left, client.top, client.right, client.bottom, this, 1);
    }
    return 0;
}
