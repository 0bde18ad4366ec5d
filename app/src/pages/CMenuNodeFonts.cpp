/*
 * Menu node for fonts whose type decides what execute does: list nodes rebuild their child rows,
 * the print node posts the printer's font names to the main window, and delete rows post their own
 * file's path. A list node clears its rows, then fills them either from the printer properties'
 * font names (FONT_LIST_SHOW) or from the .ttf files in FONT_FOLDER (any other list type). Each
 * row is a new CMenuNodeFonts that holds the folder, the name and the joined path. An empty list
 * makes the main window show a notice instead.
 */
#include "CMenuNodeFonts.h"
#include "MenuingCodes.h"

#include "CTovraMainWnd.h"
#include "MenuPageFiles.h"
#include "MenuPageSupport.h"
#include "MenuingData.h"

#include "mfc/CWinApp.h"

#include <memory>

IMPLEMENT_DYNAMIC(CMenuNodeFonts, CMenuNode)

namespace {

constexpr const wchar_t* kFontPatterns[] = {L"*.ttf"};

// Printer message "No font files found.".
constexpr LPARAM MSG_NO_FONT_FILES = 9616;

} // namespace

CMenuNodeFonts::CMenuNodeFonts(FONT_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                               UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg), m_Font(font)
{
}

CMenuNodeFonts::~CMenuNodeFonts() = default;

bool CMenuNodeFonts::execute()
{
    switch (m_nType) {
    case FONT_LIST_SHOW:
    case FONT_LIST_DELETE:
        ResetFontFileList();
        break;
    case FONT_LIST_PRINT: {
        auto names = std::make_unique<menuing_data::NameList>();
        // The request is posted only when there are printer properties and they report at least
        // one name; otherwise the list is freed at the end of this scope.
        if (m_pPrinterProperties && m_pPrinterProperties->GetFontNames(names.get()) > 0) {
            menuing_data::Post(AfxGetMainWnd(), m_nMenuingMsg, MENUING_PRINT_FONT_LIST, std::move(names));
        }
        break;
    }
    case FONT_ROW_DELETE:
        menuing_data::PostPath(AfxGetMainWnd(), m_nMenuingMsg, MENUING_DELETE_FONT, m_strFullFileName);
        break;
    case FONT_ROW_SHOW:
        break;
    }
    return true;
}

void CMenuNodeFonts::setFullFileName(const CString& folder, const CString& name)
{
    m_strFolder = folder;
    m_strFileName = name;
    // The path is plain concatenation, so the folder must end in its separator: "X\\" and "a.ttf"
    // give "X\\a.ttf".
    m_strFullFileName = folder + name;
}

int CMenuNodeFonts::AddFontFilesNodes(CMenuNode* parent, const RECT& rect, int rowHeight)
{
    menu_pages::NameList faces;
    if (m_pPrinterProperties) {
        m_pPrinterProperties->GetFontNames(&faces);
    }
    return AddRows(parent, faces, FONT_ROW_SHOW, rect, rowHeight);
}

int CMenuNodeFonts::AddFontFilesNodesStore(CMenuNode* parent, const RECT& rect, int rowHeight)
{
    menu_pages::NameList files;
    menu_pages::ListFiles(FONT_FOLDER, kFontPatterns, &files);
    return AddRows(parent, files, FONT_ROW_DELETE, rect, rowHeight);
}

int CMenuNodeFonts::AddRows(CMenuNode* parent, const CArray<CString, CString>& names, FONT_MENU_TYPE rowType,
                            const RECT& rect, int rowHeight)
{
    // Each name becomes a row of rowType that carries this node's message and font;
    // ResetFontFileList tests the returned count against zero.
    return menu_pages::AddRows(parent, names, rect, rowHeight, [&](const CString& name, const RECT& rowRect) {
        auto* row = new CMenuNodeFonts(rowType, m_pParentWnd, rowRect, 0, menu_pages::ShownName(name),
                                       m_nMenuingMsg, m_Font);
        row->setFullFileName(FONT_FOLDER, name);
        return row;
    });
}

int CMenuNodeFonts::makeFontFileList(CMenuNode* parent)
{
    const RECT firstRow{0, 0, m_HomeRect.right, MENU_ELEMENT_HEIGHT};
    // Only FONT_LIST_SHOW lists the printer's font names; FONT_LIST_DELETE lists the files on
    // storage as delete rows.
    return m_nType == FONT_LIST_SHOW ? AddFontFilesNodes(parent, firstRow, MENU_ELEMENT_HEIGHT)
                                     : AddFontFilesNodesStore(parent, firstRow, MENU_ELEMENT_HEIGHT);
}

void CMenuNodeFonts::ResetFontFileList()
{
    // Old rows are cleared first, so each execute shows the current set rather than adding to the
    // last one.
    CleanNodeList();
    if (makeFontFileList(this) == 0) {
        // With no main window, an empty list passes without a notice.
        if (CWnd* main = AfxGetMainWnd()) {
            main->PostMessage(m_nMenuingMsg, CTovraMainWnd::MENUING_MSG_SHOW_MESSAGE, MSG_NO_FONT_FILES);
        }
    }
}
