// CWinThread and CWinApp: the application object (one per program, usually a
// global theApp), its main window and message loop; AfxGetApp and friends.
#pragma once

#include "mfc/CCmdTarget.h"
#include "mfc/CString.h"
#include "mfc/WinUser.h"

class CWnd;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return m_exitCode; }
    // The message loop until WM_QUIT; returns ExitInstance().
    virtual int Run();
    // Handles one message (waiting for it); FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // The PreTranslateMessage walk from the message's window up its parents
    // and owners.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

protected:
    int m_exitCode = 0;
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    void* m_hInstance = nullptr;

    // Names the registry key of the program's profile (nothing is stored there).
    void SetRegistryKey(LPCTSTR company);
    // An icon of the resource chain, or null.
    HICON LoadIcon(UINT id) const;

private:
    CString m_appName;
    CString m_registryKey;
};

CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
// The application's main window (m_pMainWnd), or null.
CWnd* AfxGetMainWnd();
BOOL AfxSocketInit(void* data = nullptr);
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = UINT(-1));

namespace mfc {
// What a program's entry does: attaches the extension libraries, runs
// InitInstance of the application object, then its message loop when
// InitInstance answers TRUE, then ExitInstance.
int RunApplication();
} // namespace mfc
