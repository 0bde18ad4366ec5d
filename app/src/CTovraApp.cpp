#include "CTovraApp.h"

#include "CTovraMainWnd.h"

#include "KZSettings.h"
#include "LanguagePrefix.h"

#include "mfc/Resources.h"
#include "mfc/WinUser.h"

const UINT TovraMainWndScriptMsgId = RegisterWindowMessage(L"TovraMainWndScriptMsg");
const UINT TovraMainWndMenuingMsgId = RegisterWindowMessage(L"TovraMainWndMenuingMsg");

namespace {

// Shown when the program cannot start for want of its network layer.
constexpr UINT IDS_SOCKETS_INIT_FAILED = 103;

} // namespace

IMPLEMENT_DYNAMIC(CTovraApp, CWinApp)

CTovraApp::CTovraApp() : CWinApp(nullptr) {}

BOOL CTovraApp::InitInstance()
{
    if (!AfxSocketInit()) {
        AfxMessageBox(IDS_SOCKETS_INIT_FAILED, MB_OK, 0);
        return FALSE;
    }
    SetRegistryKey(L"Local AppWizard-Generated Applications");
    m_hLanguageResources = nullptr;
    LoadLanguageResources(OrbelSettings()->LanguagePrefix());

    // The main window's loop is the program's; the program ends with it.
    CTovraMainWnd mainWnd(nullptr);
    m_pMainWnd = &mainWnd;
    mainWnd.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

void CTovraApp::LoadLanguageResources(CString prefix)
{
    if (m_hLanguageResources) {
        AfxFreeLibrary(m_hLanguageResources);
        m_hLanguageResources = nullptr;
    }
    // Until a library loads, lookups go to the program's own English.
    AfxSetResourceHandle(AfxGetInstanceHandle());
    m_hLanguageResources = AfxLoadLibrary(CheckedLanguagePrefix(prefix) + L"TovraII.dll");
    if (m_hLanguageResources) {
        AfxSetResourceHandle(m_hLanguageResources);
    }
}

int CompareStrings(const void* a, const void* b)
{
    const CString& first = *static_cast<const CString*>(a);
    const CString& second = *static_cast<const CString*>(b);
    const int byName = first.CompareNoCase(second);
    return byName != 0 ? byName : first.Compare(second);
}
