/*
 * Provides the application and thread objects. The CWinApp constructor records the object in
 * g_app, and the Afx functions read it back. RunApplication attaches the extension libraries,
 * calls InitInstance, and then runs the thread's message loop. That loop translates and dispatches
 * each message until a quit arrives, whose wParam becomes the exit code.
 */
#include "mfc/CWinApp.h"

#include "MessageQueue.h"
#include "Windowing.h"

#include "mfc/CWnd.h"
#include "mfc/ExtensionLibrary.h"
#include "mfc/Resources.h"

namespace {

// Holds the most recently constructed application. Only that same object's destructor clears it.
CWinApp* g_app = nullptr;

} // namespace

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinThread::CWinThread() = default;
CWinThread::~CWinThread() = default;

int CWinThread::Run()
{
    // PumpMessage returns FALSE only on a quit message, after storing its code for ExitInstance.
    while (PumpMessage()) {
    }
    return ExitInstance();
}

BOOL CWinThread::PumpMessage()
{
    MSG msg;
    if (mfc::detail::FetchMessage(msg, true, std::nullopt) == mfc::detail::Fetched::Quit) {
        m_exitCode = static_cast<int>(msg.wParam);
        return FALSE;
    }
    mfc::detail::TranslateAndDispatch(msg);
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    // Offers the message to each window from its target up the parent or owner chain, with no stop
    // window.
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}

CWinApp::CWinApp(LPCTSTR appName)
{
    if (appName) {
        m_appName = appName;
        // m_pszAppName points into m_appName, so it stays valid while this object lives and the
        // name is not reassigned.
        m_pszAppName = m_appName.GetString();
    }
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this) {
        g_app = nullptr;
    }
}

void CWinApp::SetRegistryKey(LPCTSTR company)
{
    m_registryKey = company ? company : L"";
    m_pszRegistryKey = m_registryKey.GetString();
}

HICON CWinApp::LoadIcon(UINT id) const
{
    // Icons are bitmaps of the chain; the handle only says that one exists.
    return mfc::FindBitmapResource(id) ? reinterpret_cast<HICON>(static_cast<UINT_PTR>(id)) : nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWinThread* AfxGetThread()
{
    // Returns the application object as the current thread.
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->GetMainWnd() : nullptr;
}

BOOL AfxSocketInit(void*)
{
    return TRUE;
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    CWnd* main = AfxGetMainWnd();
    // The caption is the application name when one is set, and empty otherwise.
    const CString caption = g_app && g_app->m_pszAppName ? CString(g_app->m_pszAppName) : CString();
    return ::MessageBox(main ? main->m_hWnd : nullptr, text, caption, type);
}

int AfxMessageBox(UINT textId, UINT type, UINT)
{
    CString text;
    if (!text.LoadString(textId)) {
        // When the string resource is missing, the box shows the id instead: id 42 gives "Message
        // 42".
        text.Format(L"Message %u", textId);
    }
    return AfxMessageBox(text, type, 0);
}

namespace mfc {

int RunApplication()
{
    AttachExtensionLibraries();
    CWinApp* app = AfxGetApp();
    if (!app) {
        return 1;
    }
    if (!app->InitInstance()) {
        // A dialog-based program ran its loop inside InitInstance; the quit
        // that ended it (passed on by the modal loop) gives the status.
        const int status = app->ExitInstance();
        return detail::TakePendingQuit().value_or(status);
    }
    return app->Run();
}

} // namespace mfc
