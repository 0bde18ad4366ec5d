/*
 * Applies the full-screen flag both when the dialog initialises and whenever FullScreen is called
 * after its window exists.
 */
#include "gadgetry/CEMainWnd.h"

#include "mfc/Screen.h"

IMPLEMENT_DYNAMIC(CEMainWnd, CEDialog)

CEMainWnd::CEMainWnd(UINT templateId, bool fullScreen, CWnd* parent)
    : CEDialog(templateId, parent), m_fullScreen(fullScreen)
{
}

BOOL CEMainWnd::OnInitDialog()
{
    const BOOL result = CEDialog::OnInitDialog();
    if (m_fullScreen) {
        FullScreen();
    }
    return result;
}

void CEMainWnd::FullScreen(bool fullScreen)
{
    m_fullScreen = fullScreen;
    // Before the window exists only the flag is stored, and OnInitDialog applies it later. Passing
    // false leaves the window where it is.
    if (fullScreen && m_hWnd) {
        SetWindowPos(&wndTop, 0, 0, mfc::kLcdWidth, mfc::kLcdHeight, SWP_NOACTIVATE);
    }
}

void CEMainWnd::DoAlignment() {}
