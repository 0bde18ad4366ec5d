/*
 * A USB import menu for fonts or graphics with three kinds of rows. A root row rebuilds the list
 * of USB drives on each execute. Drive rows have their file rows built together with them. File
 * rows post their full path to the main window with an import code. Whether fonts or graphics are
 * listed follows ListsFonts() for the node building the rows. A missing drive or an empty drive is
 * reported by posting a message code for the main window to show.
 */
#include "CMenuNodeToolsImport.h"

#include "MenuPageSupport.h"
#include "MenuingCodes.h"
#include "MenuingData.h"
#include "TovraSupport.h"

#include "mfc/CWinApp.h"

#include <vector>

IMPLEMENT_DYNAMIC(CMenuNodeToolsImport, CMenuNode)

namespace {

// Printer messages "Insert USB flash drive.", "No font files found." and
// "No graphic files found.".
constexpr LPARAM MSG_INSERT_USB_DRIVE = 9611;
constexpr LPARAM MSG_NO_FONT_FILES = 9616;
constexpr LPARAM MSG_NO_GRAPHIC_FILES = 9617;

// Fonts match one pattern only; graphics match any of five extensions.
constexpr const wchar_t* kFontPatterns[] = {L"*.ttf"};
constexpr const wchar_t* kGraphicPatterns[] = {L"*.bmp", L"*.jpg", L"*.gif", L"*.png", L"*.wmf"};

} // namespace

CMenuNodeToolsImport::CMenuNodeToolsImport(EMenuNodeToolsImportType type, CWnd* parentWnd, const RECT& rect,
                                           int bitmapId, CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(parentWnd ? MainPrinterProperties() : nullptr), m_nType(type),
      m_nMenuingMsg(menuingMsg), m_Font(font)
{
}

CMenuNodeToolsImport::~CMenuNodeToolsImport() = default;

bool CMenuNodeToolsImport::execute()
{
    switch (m_nType) {
    case IMPORT_FONTS_ROOT:
    case IMPORT_GRAPHICS_ROOT:
        ResetUSBMenu();
        return true;
    case IMPORT_FONTS_DRIVE:
    case IMPORT_GRAPHICS_DRIVE:
        // The drive's file rows were built when the drive row was made, so an empty list here
        // means no matching files were found then.
        if (GetMenuList()->IsEmpty()) {
            PostMessageCode(ListsFonts() ? MSG_NO_FONT_FILES : MSG_NO_GRAPHIC_FILES);
        }
        return true;
    case IMPORT_FONT_FILE:
    case IMPORT_GRAPHIC_FILE:
        // The path goes whole, however long; the main window owns it then.
        menuing_data::PostPath(AfxGetMainWnd(), m_nMenuingMsg,
                               m_nType == IMPORT_FONT_FILE ? MENUING_IMPORT_FONT : MENUING_IMPORT_GRAPHIC,
                               m_strFullFileName);
        return true;
    }
    // Unknown types report failure.
    return false;
}

void CMenuNodeToolsImport::setFullFileName(const CString& folder, const CString& name)
{
    m_strFolder = folder;
    m_strFileName = name;
    // Folder and name are kept apart as well as joined; a folder \USB and a name logo.bmp give
    // \USB\logo.bmp.
    m_strFullFileName = folder + L"\\" + name;
}

void CMenuNodeToolsImport::PostMessageCode(LPARAM code)
{
    if (CWnd* main = AfxGetMainWnd()) {
        main->PostMessage(m_nMenuingMsg, MENUING_SHOW_MESSAGE, code);
    }
}

RECT CMenuNodeToolsImport::FirstRowRect() const
{
    return {0, 0, m_CurrentRect.right, MENU_ELEMENT_HEIGHT};
}

CMenuNodeToolsImport* CMenuNodeToolsImport::MakeRow(EMenuNodeToolsImportType type, int bitmapId,
                                                    const CString& caption, const RECT& rect)
{
    // Each row takes the parent window, message ID and font of the node that builds it.
    auto* row = new CMenuNodeToolsImport(type, m_pParentWnd, rect, bitmapId, caption, m_nMenuingMsg, m_Font);
    row->setRevolving(true);
    return row;
}

void CMenuNodeToolsImport::ResetUSBMenu()
{
    CleanNodeList();
    if (AddUSBVolumeSubNodes(this, FirstRowRect(), MENU_ELEMENT_HEIGHT) < 0) {
        // The list is cleared again before the message is posted, so the menu is left without rows
        // on this path.
        CleanNodeList();
        PostMessageCode(MSG_INSERT_USB_DRIVE);
    }
}

int CMenuNodeToolsImport::AddUSBVolumeSubNodes(CMenuNode* parent, const RECT& rect, int rowHeight)
{
    const std::vector<VolumeNames> drives = menu_pages::FindUSBDrives();
    if (drives.empty()) {
        // -1 tells ResetUSBMenu there is no drive at all, as opposed to a drive with no rows.
        return -1;
    }
    const EMenuNodeToolsImportType driveType = ListsFonts() ? IMPORT_FONTS_DRIVE : IMPORT_GRAPHICS_DRIVE;
    return menu_pages::AddRows(parent, drives, rect, rowHeight, [&](const VolumeNames& drive, const RECT& rowRect) {
        CMenuNodeToolsImport* row = MakeRow(driveType, menu_pages::IDB_USB_DRIVE, drive.caption, rowRect);
        row->setIsSubMenuFlag(true);
        // Each drive's file rows are built now, so opening a drive later needs no further listing.
        makeFileList(row, drive.folder);
        return row;
    });
}

int CMenuNodeToolsImport::makeFileList(CMenuNode* driveNode, CString folder)
{
    if (ListsFonts()) {
        return AddUSBFilesSubNodesFonts(driveNode, folder, FirstRowRect(), MENU_ELEMENT_HEIGHT);
    }
    return AddUSBFilesSubNodesGraphics(driveNode, folder, FirstRowRect(), MENU_ELEMENT_HEIGHT);
}

int CMenuNodeToolsImport::AddUSBFilesSubNodesFonts(CMenuNode* parent, CString folder, const RECT& rect,
                                                   int rowHeight)
{
    return AddFileRows(parent, folder, kFontPatterns, IMPORT_FONT_FILE, rect, rowHeight);
}

int CMenuNodeToolsImport::AddUSBFilesSubNodesGraphics(CMenuNode* parent, CString folder, const RECT& rect,
                                                      int rowHeight)
{
    return AddFileRows(parent, folder, kGraphicPatterns, IMPORT_GRAPHIC_FILE, rect, rowHeight);
}

int CMenuNodeToolsImport::AddFileRows(CMenuNode* parent, const CString& folder,
                                      std::span<const wchar_t* const> patterns, EMenuNodeToolsImportType type,
                                      const RECT& rect, int rowHeight)
{
    menu_pages::NameList names;
    // The shown caption comes from ShownName while the stored path keeps the listed name
    // unchanged.
    if (menu_pages::ListFiles(folder + L"\\", patterns, &names, menu_pages::NameOrder::Collation) == 0) {
        // With no matching files, an existing folder gives 0 and a missing folder gives -1, so
        // callers can tell an empty drive from an absent one.
        return TovraSupport::DirExists(folder) ? 0 : -1;
    }
    return menu_pages::AddRows(parent, names, rect, rowHeight, [&](const CString& name, const RECT& rowRect) {
        CMenuNodeToolsImport* row = MakeRow(type, 0, menu_pages::ShownName(name), rowRect);
        row->setFullFileName(folder, name);
        return row;
    });
}
