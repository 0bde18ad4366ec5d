// What the session tells the main window and writes to its log.
#include "CSessionManager.h"

void CSessionManager::PostScriptMessage(WPARAM code, LPARAM value)
{
}

void CSessionManager::Log(const CString& message)
{
    m_pLog->Log(message);
}
