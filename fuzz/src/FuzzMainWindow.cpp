/*
 * Builds, once per process, a program object and a 132 by 64 popup window as its main window. It
 * also drains the registered script message from the queue, handing each job record to a callback
 * as an owned pointer.
 */
#include "FuzzMainWindow.h"

#include "CProcessScriptLanguageData.h"

#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "mfc/WinUser.h"

#include <cstdlib>

namespace fuzz {

CWnd& MainWindow()
{
    // Never destroyed: the targets' inputs run until the process ends.
    static CWnd* window = [] {
        auto* app = new CWinApp(L"fuzz");
        auto* wnd = new CWnd;
        if (!wnd->CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 132, 64), nullptr, 0)) {
            std::abort();
        }
        app->m_pMainWnd = wnd;
        return wnd;
    }();
    return *window;
}

UINT ScriptMessageId()
{
    static const UINT id = RegisterWindowMessage(L"TovraMainWndScriptMsg");
    return id;
}

int TakeScriptMessages(const std::function<void(std::unique_ptr<ScriptingData>)>& onJob)
{
    int jobs = 0;
    MSG msg;
    const UINT id = ScriptMessageId();
    while (PeekMessage(&msg, nullptr, id, id, PM_REMOVE)) {
        // Only the low byte of wParam marks a job; other codes are removed from the queue but not
        // counted.
        if ((msg.wParam & 0xFF) == SCRIPT_MSG_JOB_READY) {
            ++jobs;
            onJob(std::unique_ptr<ScriptingData>(reinterpret_cast<ScriptingData*>(msg.lParam)));
        }
    }
    return jobs;
}

} // namespace fuzz
