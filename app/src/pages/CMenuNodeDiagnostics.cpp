/*
 * A diagnostics row that, when its type is DIAGNOSTICS_PROGRAM, runs the diagnostics program from
 * the USB drive to its end with the terminal handed to it. It posts to the main window before and
 * after the run. A missing program gets a popup instead. Other types do nothing when chosen.
 */
#include "CMenuNodeDiagnostics.h"

#include "CTovraPopupMsgDlg.h"
#include "DeviceProgram.h"
#include "MenuPageSupport.h"
#include "MenuingCodes.h"
#include "TovraSupport.h"

#include "mfc/CWinApp.h"

IMPLEMENT_DYNAMIC(CMenuNodeDiagnostics, CMenuNode)

namespace {

// Where the first USB flash drive holds the diagnostics program.
constexpr const wchar_t* kDiagnosticsProgram = L"\\Hard Disk\\Diagnostics\\Diagnostics.exe";
// The string resource shown in the popup when the program is not found.
constexpr UINT IDS_NO_DIAGNOSTICS = 2101;

} // namespace

CMenuNodeDiagnostics::CMenuNodeDiagnostics(DIAGNOSTICS_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                           CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg)
{
}

CMenuNodeDiagnostics::~CMenuNodeDiagnostics() = default;

bool CMenuNodeDiagnostics::execute()
{
    if (m_nType == DIAGNOSTICS_PROGRAM) {
        ShowDiagnosticsProc();
    }
    return true;
}

bool CMenuNodeDiagnostics::ShowDiagnosticsProc()
{
    // With no program, the modal popup shows, nothing is posted and false is returned.
    if (!FindFile(kDiagnosticsProgram)) {
        CTovraPopupMsgDlg popup(this, TovraSupport::getLoadStringResource(IDS_NO_DIAGNOSTICS));
        popup.DoModal();
        return false;
    }
    // Both codes wait in the queue until the program has ended.
    CWnd* main = AfxGetMainWnd();
    if (main) {
        // The begins code is posted before the run and the ends code after it, so they sit in the
        // queue in that order.
        main->PostMessage(m_nMenuingMsg, MENUING_OUTSIDE_ACTIVITY_BEGINS, 0);
    }
    // Whether or not the run succeeds, the ends code is still posted. The run's result is what the
    // method returns.
    const bool ran = menu_pages::RunProgramToItsEnd(kDiagnosticsProgram, menu_pages::ProgramTerminal::Taken);
    if (main) {
        main->PostMessage(m_nMenuingMsg, MENUING_OUTSIDE_ACTIVITY_ENDS, 0);
    }
    return ran;
}

// The path is checked through PathMatches.
bool CMenuNodeDiagnostics::FindFile(CString path)
{
    return menu_pages::PathMatches(path);
}
