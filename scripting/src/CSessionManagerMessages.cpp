// What the session tells the main window and writes to its log.
#include "CSessionManager.h"

#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "mfc/WinUser.h"

void CSessionManager::PostScriptMessage(WPARAM code, LPARAM value)
{
    // Without a main window (a program that only prints) the message goes to
    // the thread's queue.
    CWnd* mainWnd = AfxGetMainWnd();
    ::PostMessage(mainWnd ? mainWnd->GetSafeHwnd() : nullptr, ScriptMessageId, code, value);
}

void CSessionManager::Log(const CString& message)
{
    m_pLog->Log(message);
}
