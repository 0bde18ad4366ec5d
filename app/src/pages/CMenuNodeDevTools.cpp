/*
 * Developer-tool rows. Depending on its type, a row copies the error log into a folder on the USB
 * drive, builds a one-time list of error-message rows from the main window's error handler, or, as
 * one of those rows, posts its message number to the main window. The list row owns
 * m_ErrMsgElements. Each message row finds its element at its own index in the parent's list, so
 * the rows and elements must stay in the order AddErrorDlgSubNodes creates them.
 */
#include "CMenuNodeDevTools.h"

#include "CTovraMainWnd.h"
#include "DeviceProgram.h"
#include "MenuPageFiles.h"
#include "MenuPageSupport.h"
#include "MenuingCodes.h"
#include "TovraSupport.h"

#include "mfc/CWinApp.h"
#include "wince/Errors.h"
#include "wince/Files.h"

IMPLEMENT_DYNAMIC(CMenuNodeDevTools, CMenuNode)

namespace {

constexpr const wchar_t* kKvnLog = L"\\SD\\Store\\Logging\\KVN_ERROR_LOG.TXT";
constexpr const wchar_t* kCopyFolder = L"\\Hard Disk\\newlog\\";
constexpr const wchar_t* kCopyProgram = L"\\Hard Disk\\copylogs.exe";

} // namespace

CMenuNodeDevTools::CMenuNodeDevTools(DEV_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                     CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg), m_Font(font)
{
}

CMenuNodeDevTools::~CMenuNodeDevTools()
{
    // The list row's elements are emptied when the row goes.
    m_ErrMsgElements.RemoveAll();
}

bool CMenuNodeDevTools::execute()
{
    // Any type other than these three does nothing and still returns true.
    switch (m_nType) {
    case DEV_COPY_LOGS:
        CopyLogs();
        break;
    case DEV_ERROR_MSG_LIST:
        // The rows are made once and stay for the life of the tree.
        if (m_ErrMsgElements.IsEmpty()) {
            makeErrorDlgList();
        }
        break;
    case DEV_ERROR_MSG:
        showErrorDlg();
        break;
    }
    return true;
}

bool CMenuNodeDevTools::CopyLogs()
{
    // The folder goes on a drive that is there; the drive's own folder is
    // never made here.
    if (!TovraSupport::USBDriveExists(1)) {
        return false;
    }
    // A folder that already exists is accepted; any other failure returns false.
    if (!CreateDirectory(kCopyFolder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    // FALSE lets the copy overwrite one left by an earlier press. The result is false if the copy
    // fails.
    return CopyFile(kKvnLog, CString(kCopyFolder) + L"KVN_ERROR_LOG.TXT", FALSE) != FALSE;
}

// This runs the external copy program to its end, apart from the panel's terminal, and returns
// whether that run succeeded.
bool CMenuNodeDevTools::CopyLogsProc()
{
    return menu_pages::RunProgramToItsEnd(kCopyProgram, menu_pages::ProgramTerminal::Apart);
}

// This loads the handler's elements into m_ErrMsgElements and adds one child row per element, in
// the same order, captioned with its detail text. With no main window or handler, it adds nothing
// and returns the parent unchanged.
CMenuNode* CMenuNodeDevTools::AddErrorDlgSubNodes(CMenuNode* parent, const RECT& rect, int rowHeight)
{
    CTovraMainWnd* main = TovraMainWnd();
    const CTovraErrMsgHandler* handler = main ? main->ErrMsgHandler() : nullptr;
    if (!handler) {
        return parent;
    }
    handler->LoadErrMsgList(&m_ErrMsgElements);
    menu_pages::NameList captions;
    for (POSITION pos = m_ErrMsgElements.GetHeadPosition(); pos;) {
        captions.Add(handler->getMsgDetailsStr(m_ErrMsgElements.GetNext(pos)));
    }
    menu_pages::AddRows(parent, captions, rect, rowHeight, [&](const CString& caption, const RECT& rowRect) {
        // Each child row is a DEV_ERROR_MSG row with no bitmap, sharing this row's window, message
        // and font.
        return new CMenuNodeDevTools(DEV_ERROR_MSG, m_pParentWnd, rowRect, 0, caption, m_nMenuingMsg, m_Font);
    });
    return parent;
}

void CMenuNodeDevTools::makeErrorDlgList()
{
    // The rows span the home rectangle's width, and each is one element tall.
    AddErrorDlgSubNodes(this, {0, 0, m_HomeRect.right, MENU_ELEMENT_HEIGHT}, MENU_ELEMENT_HEIGHT);
}

void CMenuNodeDevTools::showErrorDlg()
{
    CMenuNode* parent = getParentMenuNode();
    // Only a row whose parent is a developer-tools list can find its element; any other row does
    // nothing.
    if (!parent || !parent->IsKindOf(RUNTIME_CLASS(CMenuNodeDevTools))) {
        return;
    }
    const auto* list = static_cast<CMenuNodeDevTools*>(parent);
    // An index outside the element list ends the call without posting anything.
    if (getIndex() < 0 || getIndex() >= list->m_ErrMsgElements.GetCount()) {
        return;
    }
    const CTovraErrMsgHandler::CTovraErrMsgCodeElements* element =
        list->m_ErrMsgElements.GetAt(list->m_ErrMsgElements.FindIndex(getIndex()));
    if (CWnd* main = AfxGetMainWnd()) {
        // The element's message number goes as the message's last parameter, and the main window
        // acts on it later.
        main->PostMessage(m_nMenuingMsg, MENUING_SHOW_MESSAGE, CTovraErrMsgHandler::getMsgNumber(element));
    }
}
