/*
 * A USB flash drive menu with rows for script files, a USB test and copying error logs to the
 * drive. The root rebuilds its drive rows on each execute, and each drive row gets file rows for
 * the script patterns at once. A file row posts its full path to the main window for printing. The
 * test runs a modal dialog, and the log rows copy fixed log files into a folder on the drive,
 * reporting each outcome in a popup.
 */
#include "CMenuNodeUSBFlashDrive.h"
#include "MenuingCodes.h"

#include "CTovraMainWnd.h"
#include "CTovraPopupMsgDlg.h"
#include "MenuPageFiles.h"
#include "MenuPageSupport.h"
#include "MenuingData.h"
#include "TovraSupport.h"
#include "TovraUSBTestDlg.h"

#include "mfc/CWinApp.h"
#include "wince/Errors.h"

#include <vector>

IMPLEMENT_DYNAMIC(CMenuNodeUSBFlashDrive, CMenuNode)

BEGIN_MESSAGE_MAP(CMenuNodeUSBFlashDrive, CMenuNode)
ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

namespace {

// Printer messages "Insert USB flash drive." and "No script files found.".
constexpr LPARAM MSG_INSERT_USB_DRIVE = 9611;
constexpr LPARAM MSG_NO_SCRIPT_FILES = 9612;

constexpr UINT IDS_NO_USB_DRIVE = 2097;
constexpr UINT IDS_COPIED_ERROR_LOG = 2098;
constexpr UINT IDS_COPIED_KVN_LOG = 2099;
constexpr UINT IDS_COPIED_SM_LOG = 2100;
constexpr UINT IDS_COPY_FAILED = 2112;
constexpr UINT IDS_NO_ERROR_LOG = 2113;

// The script files a drive row lists.
constexpr const wchar_t* kScriptPatterns[] = {L"*.txt", L"*.zpl", L"*.kvn", L"*.xml", L"*.lbl"};

// Target folder for copied logs; CopyLog puts each file straight into it under its own name.
constexpr const wchar_t* kLogFolder = L"\\Hard Disk\\TX77 Error Logs";

} // namespace

CMenuNodeUSBFlashDrive::CMenuNodeUSBFlashDrive(EMenuNodeUSBFlashDriveType type, CWnd* parentWnd, const RECT& rect,
                                               int bitmapId, CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(parentWnd ? MainPrinterProperties() : nullptr), m_nType(type),
      m_nMenuingMsg(menuingMsg), m_Font(font)
{
}

CMenuNodeUSBFlashDrive::~CMenuNodeUSBFlashDrive() = default;

bool CMenuNodeUSBFlashDrive::execute()
{
    CWnd* main = AfxGetMainWnd();
    switch (m_nType) {
    case USB_ROOT:
        ResetUSBMenu();
        return true;
    case USB_DRIVE:
        // The no-scripts message is posted only when the drive's prebuilt file list is empty and a
        // main window exists.
        if (GetMenuList()->IsEmpty() && main) {
            main->PostMessage(m_nMenuingMsg, CTovraMainWnd::MENUING_MSG_SHOW_MESSAGE, MSG_NO_SCRIPT_FILES);
        }
        return true;
    case USB_FILE:
        // The path goes whole, however long; the main window owns it then.
        menuing_data::PostPath(main, m_nMenuingMsg, MENUING_PRINT_FILE, m_strFullFileName);
        return true;
    case USB_TEST:
        RunUSBTest();
        return true;
    case USB_COPY_SCRIPT_LOGS:
        CopyErrorLogs(SCRIPT_ERROR_LOGS);
        return true;
    case USB_COPY_PRINTER_LOG:
        CopyErrorLogs(PRINTER_ERROR_LOG);
        return true;
    case USB_NONE:
        return true;
    }
    // Any type not listed above reports failure.
    return false;
}

void CMenuNodeUSBFlashDrive::setFullFileName(const CString& folder, const CString& name)
{
    m_strFolder = folder;
    m_strFileName = name;
    m_strFullFileName = folder + L"\\" + name;
}

RECT CMenuNodeUSBFlashDrive::FirstRowRect() const
{
    return {0, 0, m_CurrentRect.right, MENU_ELEMENT_HEIGHT};
}

// ---- the drive and file rows ----

void CMenuNodeUSBFlashDrive::ResetUSBMenu()
{
    CleanNodeList();
    if (AddUSBVolumeSubNodes(this, FirstRowRect(), MENU_ELEMENT_HEIGHT) < 0) {
        // The list is cleared again before the message, so the menu is left without rows when no
        // drive is found.
        CleanNodeList();
        if (CWnd* main = AfxGetMainWnd()) {
            main->PostMessage(m_nMenuingMsg, CTovraMainWnd::MENUING_MSG_SHOW_MESSAGE, MSG_INSERT_USB_DRIVE);
        }
    }
}

CMenuNodeUSBFlashDrive* CMenuNodeUSBFlashDrive::MakeRow(EMenuNodeUSBFlashDriveType type, int bitmapId,
                                                        const CString& caption, const RECT& rect)
{
    auto* row = new CMenuNodeUSBFlashDrive(type, m_pParentWnd, rect, bitmapId, caption, m_nMenuingMsg, m_Font);
    row->setRevolving(true);
    return row;
}

int CMenuNodeUSBFlashDrive::AddUSBVolumeSubNodes(CMenuNode* parent, const RECT& rect, int rowHeight)
{
    const std::vector<VolumeNames> drives = menu_pages::FindUSBDrives();
    if (drives.empty()) {
        return -1;
    }
    return menu_pages::AddRows(parent, drives, rect, rowHeight, [&](const VolumeNames& drive, const RECT& rowRect) {
        CMenuNodeUSBFlashDrive* row = MakeRow(USB_DRIVE, IDB_USB_DRIVE, drive.caption, rowRect);
        row->setIsSubMenuFlag(true);
        // Its result is not used: a drive without scripts still gets its row, which reports the
        // lack of files when executed.
        AddUSBFilesSubNodes(row, drive.folder, FirstRowRect(), MENU_ELEMENT_HEIGHT);
        return row;
    });
}

int CMenuNodeUSBFlashDrive::AddUSBFilesSubNodes(CMenuNode* parent, CString folder, const RECT& rect, int rowHeight)
{
    menu_pages::NameList names;
    if (menu_pages::ListFiles(folder + L"\\", kScriptPatterns, &names, menu_pages::NameOrder::Collation) == 0) {
        // Unlike the import menu, a missing folder is not told apart from an empty one; both give
        // 0.
        return 0;
    }
    return menu_pages::AddRows(parent, names, rect, rowHeight, [&](const CString& name, const RECT& rowRect) {
        CMenuNodeUSBFlashDrive* row = MakeRow(USB_FILE, 0, menu_pages::ShownName(name), rowRect);
        row->setFullFileName(folder, name);
        return row;
    });
}

// ---- the USB test ----

void CMenuNodeUSBFlashDrive::RunUSBTest()
{
    // Kept alive across DoModal, so whatever it sets up lasts exactly as long as the dialog is
    // shown.
    const menu_pages::ModalDialogHints hints;
    TovraUSBTestDlg dialog(nullptr);
    dialog.SetTitle(L"USB Test Status");
    dialog.DoModal();
}

BOOL CMenuNodeUSBFlashDrive::OnDeviceChange(UINT, DWORD_PTR)
{
    // Device change notifications are acknowledged with TRUE and otherwise ignored; the drive list
    // only refreshes when the root runs again.
    return TRUE;
}

// ---- the error logs ----

void CMenuNodeUSBFlashDrive::ShowPopup(UINT textId)
{
    CTovraPopupMsgDlg popup(this, TovraSupport::getLoadStringResource(textId));
    popup.DoModal();
}

bool CMenuNodeUSBFlashDrive::CopyLog(const CString& source, const CString& name, UINT successText)
{
    // Judged by the copy itself: an old copy on the drive proves nothing. A
    // log that is no regular file (a pipe, a link) is there but not copied.
    const bool copied = CopyFile(source, CString(kLogFolder) + L"\\" + name, FALSE) != FALSE;
    // GetLastError is read right after the failed copy, before the popup can change it.
    const DWORD error = copied ? ERROR_SUCCESS : GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    // There are three outcomes. A successful copy shows the given success text, a missing source
    // or path shows the no-log text, and any other error shows the generic failure.
    ShowPopup(copied ? successText : missing ? IDS_NO_ERROR_LOG : IDS_COPY_FAILED);
    return copied;
}

bool CMenuNodeUSBFlashDrive::CopyErrorLogs(EMenuNodeErrorListType kind)
{
    // Any other kind is refused without a popup.
    if (kind != SCRIPT_ERROR_LOGS && kind != PRINTER_ERROR_LOG) {
        return false;
    }
    // The log folder goes on a drive that is there; the drive's own folder
    // is never made here. A drive that takes no folder (write-protected,
    // full) is there all the same: the copy failed.
    if (!TovraSupport::USBDriveExists(1)) {
        ShowPopup(IDS_NO_USB_DRIVE);
        return false;
    }
    // Both the create call and a check that the folder really exists must pass before any copy is
    // tried.
    if (!TovraSupport::createUSBDirectory(kLogFolder) || !TovraSupport::DirExists(kLogFolder)) {
        ShowPopup(IDS_COPY_FAILED);
        return false;
    }
    if (kind == PRINTER_ERROR_LOG) {
        // The printer log goes alone, with one popup, and its copy result is returned.
        return CopyLog(L"\\SD\\Store\\Error_Log.txt", L"Error_Log.txt", IDS_COPIED_ERROR_LOG);
    }
    // The script logs copy one after the other, each with its own popup. A failure of the first
    // does not stop the second, and only the second's result is returned.
    CopyLog(L"\\SD\\Store\\Logging\\KVN_ERROR_LOG.TXT", L"KVN_ERROR_LOG.TXT", IDS_COPIED_KVN_LOG);
    return CopyLog(L"\\SD\\Store\\Logging\\SESSIONMANAGER_ERROR_LOG.TXT", L"SESSIONMANAGER_ERROR_LOG.TXT",
                   IDS_COPIED_SM_LOG);
}
