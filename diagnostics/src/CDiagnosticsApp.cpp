/*
 * Runs the main list as a modal dialog that serves as the main window while it is open; returning
 * FALSE then ends the application.
 */
#include "CDiagnosticsApp.h"

#include "CListMenuItems.h"
#include "MenuLists.h"

BOOL CDiagnosticsApp::InitInstance()
{
    SetRegistryKey(L"Local AppWizard-Generated Applications");
    const auto rows = diagnostics::MainList();
    CListMenuItems mainList(nullptr, rows.data(), static_cast<int>(rows.size()), nullptr);
    m_pMainWnd = &mainList;
    mainList.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
