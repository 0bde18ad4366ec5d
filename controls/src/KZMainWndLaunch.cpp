// Other programs: started while the main window steps aside (LaunchApp), or
// handed over to through the chaining program, which ends this one
// (ChainApp). A started program finds the document types where
// SaveDocTypeFilePath puts them.
#include "KZMainWnd.h"

#include "KZSettings.h"
#include "MainDrawingCore.h"

#include "mfc/MessageLoop.h"
#include "mfc/WinUser.h"
#include "wince/Files.h"
#include "wince/Processes.h"

namespace {

// Hands the path to the program about to start: another program reads the
// registry as it was last saved.
void HandOverDocTypeFilePath(KZMainWnd& main, const CString& path)
{
    main.SaveDocTypeFilePath(path);
    main.RegObj()->SaveRegistry();
}

bool StartProgram(const CString& program, const CString& commandLine, PROCESS_INFORMATION& info,
                  DWORD creationFlags = 0)
{
    return CreateProcess(program, commandLine.IsEmpty() ? nullptr : commandLine.GetString(), nullptr, nullptr, FALSE,
                         creationFlags, nullptr, nullptr, nullptr, &info) != FALSE;
}

void CloseProgramHandles(PROCESS_INFORMATION& info)
{
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

void RestoreCursor()
{
    ShowCursor(OrbelSettings()->m_bShowCursor ? TRUE : FALSE);
}

CString OwnProgramPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, MAX_PATH);
    return path;
}

} // namespace

bool KZMainWnd::LaunchApp(const CString& program, const CString& docTypeFilePath, bool wait, DWORD* exitCode)
{
    if (!FileExists(program)) {
        return false;
    }
    CWaitCursor waitCursor;
    HandOverDocTypeFilePath(*this, docTypeFilePath);
    // No printer message reaches the window while the other program runs.
    CEPrinter::SetMessagingWindow(nullptr);
    PROCESS_INFORMATION info;
    if (!StartProgram(program, CString(), info)) {
        CEPrinter::SetMessagingWindow(m_hWnd);
        RestoreCursor();
        return false;
    }
    if (wait) {
        // A quit meanwhile, a key among them, ends the program.
        mfc::WaitForProgram(info.hProcess);
        if (exitCode) {
            GetExitCodeProcess(info.hProcess, exitCode);
        }
    }
    CloseProgramHandles(info);
    RestoreCursor();
    // Taps made on the other program's screen are not this window's.
    CEControl::FlushWindowsMessages(WM_LBUTTONDOWN, WM_LBUTTONDOWN);
    CEPrinter::SetMessagingWindow(m_hWnd);
    FullScreen(true);
    ReloadAccelerators();
    PostResetFocusToTopmostDialog();
    return true;
}

bool KZMainWnd::ChainApp(const CString& program, const CString& docTypeFilePath)
{
    const CString chainer = OrbelSettings()->m_strLanyardPath;
    if (!FileExists(program) || !FileExists(chainer)) {
        return false;
    }
    CWaitCursor waitCursor;
    KZMainWnd* main = MainKZWnd();
    if (main) {
        CEPrinter::SetMessagingWindow(nullptr);
        HandOverDocTypeFilePath(*main, docTypeFilePath);
    }
    CString commandLine;
    commandLine.Format(L"/program=\"%s\" /callerid=%#X /returnto=\"%s\"", program.GetString(),
                       static_cast<unsigned>(GetCurrentProcessId()), OwnProgramPath().GetString());
    // It takes over as this program ends, and goes on after it.
    PROCESS_INFORMATION info;
    if (!StartProgram(chainer, commandLine, info, wince::kOutliveThisProgram)) {
        if (main) {
            CEPrinter::SetMessagingWindow(main->m_hWnd);
        }
        RestoreCursor();
        return false;
    }
    CloseProgramHandles(info);
    if (main) {
        main->PostMessage(WM_QUIT);
    } else {
        PostQuitMessage(0);
    }
    return true;
}

CString KZMainWnd::GetAppFilePath(const wchar_t* fileName) const
{
    const int lastSlash = m_strDocTypeFilePath.ReverseFind(L'\\');
    const CString folder = lastSlash >= 0 ? m_strDocTypeFilePath.Left(lastSlash + 1) : OrbelSettings()->m_strProgramDir;
    return folder + (fileName ? fileName : L"");
}
