/*
 * Menu node for graphic files, built like the fonts node. List nodes rebuild their rows on each
 * execute from the files in GRAPHICS_FOLDER that match one of six image patterns. The print node
 * posts that same file list to the main window, and delete rows post their own full path. Rows of
 * a GRAPHICS_LIST_SHOW list do nothing when executed, while rows of any other list type are delete
 * rows. An empty list makes the main window show a notice.
 */
#include "CMenuNodeGraphics.h"
#include "MenuingCodes.h"

#include "CTovraMainWnd.h"
#include "MenuPageFiles.h"
#include "MenuPageSupport.h"
#include "MenuingData.h"

#include "mfc/CWinApp.h"

#include <memory>

IMPLEMENT_DYNAMIC(CMenuNodeGraphics, CMenuNode)

namespace {

constexpr const wchar_t* kGraphicsPatterns[] = {L"*.bmp", L"*.jpg", L"*.gif", L"*.png", L"*.ico", L"*.wmf"};

// Printer message "No graphic files found.".
constexpr LPARAM MSG_NO_GRAPHIC_FILES = 9617;

} // namespace

CMenuNodeGraphics::CMenuNodeGraphics(GRAPHICS_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                     CString caption, UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg), m_Font(font)
{
}

CMenuNodeGraphics::~CMenuNodeGraphics() = default;

bool CMenuNodeGraphics::execute()
{
    switch (m_nType) {
    case GRAPHICS_LIST_SHOW:
    case GRAPHICS_LIST_DELETE:
        ResetGraphicsFileList();
        break;
    case GRAPHICS_LIST_PRINT: {
        auto names = std::make_unique<menuing_data::NameList>();
        LoadGraphicsFileList(names.get());
        menuing_data::Post(AfxGetMainWnd(), m_nMenuingMsg, MENUING_PRINT_GRAPHICS_LIST, std::move(names));
        break;
    }
    case GRAPHICS_ROW_DELETE:
        menuing_data::PostPath(AfxGetMainWnd(), m_nMenuingMsg, MENUING_DELETE_GRAPHIC, m_strFullFileName);
        break;
    case GRAPHICS_ROW_SHOW:
        break;
    }
    return true;
}

void CMenuNodeGraphics::setFullFileName(const CString& folder, const CString& name)
{
    m_strFolder = folder;
    m_strFileName = name;
    m_strFullFileName = folder + name;
}

int CMenuNodeGraphics::LoadGraphicsFileList(CArray<CString, CString>* list)
{
    // A null list lists nothing and counts as 0 files.
    return list ? menu_pages::ListFiles(GRAPHICS_FOLDER, kGraphicsPatterns, list) : 0;
}

void CMenuNodeGraphics::SortCStringArray(CArray<CString, CString>* list)
{
    menu_pages::SortNames(list);
}

int CMenuNodeGraphics::AddGraphicsFilesNodes(CMenuNode* parent, const RECT& rect, int rowHeight)
{
    menu_pages::NameList names;
    LoadGraphicsFileList(&names);
    // Only GRAPHICS_LIST_SHOW yields rows that do nothing on execute; every other list type yields
    // delete rows.
    const GRAPHICS_MENU_TYPE rowType = m_nType == GRAPHICS_LIST_SHOW ? GRAPHICS_ROW_SHOW : GRAPHICS_ROW_DELETE;
    return menu_pages::AddRows(parent, names, rect, rowHeight, [&](const CString& name, const RECT& rowRect) {
        auto* row = new CMenuNodeGraphics(rowType, m_pParentWnd, rowRect, 0, menu_pages::ShownName(name),
                                          m_nMenuingMsg, m_Font);
        row->setFullFileName(GRAPHICS_FOLDER, name);
        return row;
    });
}

int CMenuNodeGraphics::makeGraphicsFileList(CMenuNode* parent)
{
    // Rows start at the top and span the home rect's width, each MENU_ELEMENT_HEIGHT tall.
    return AddGraphicsFilesNodes(parent, {0, 0, m_HomeRect.right, MENU_ELEMENT_HEIGHT}, MENU_ELEMENT_HEIGHT);
}

void CMenuNodeGraphics::ResetGraphicsFileList()
{
    // Previous rows go first, so repeated executes do not pile up rows.
    CleanNodeList();
    if (makeGraphicsFileList(this) == 0) {
        // With no main window, an empty list shows nothing.
        if (CWnd* main = AfxGetMainWnd()) {
            main->PostMessage(m_nMenuingMsg, CTovraMainWnd::MENUING_MSG_SHOW_MESSAGE, MSG_NO_GRAPHIC_FILES);
        }
    }
}
