// CMenuNodeFonts: the font store page: the installed fonts to view, the stored font
// files to delete, and the printed font list. The show list takes the face names of
// the settings model, the delete list the "*.ttf" files of "\SD\Store\Fonts\", both
// built anew on every Return; printing the list and deleting a file are the main
// window's work, asked for with the menuing message.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeFonts : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeFonts)

public:
    enum FONT_MENU_TYPE : std::int32_t {
        FONT_LIST_SHOW = 0,   // "Show Font List"
        FONT_LIST_DELETE = 1, // "Delete Fonts"
        FONT_LIST_PRINT = 2,  // "Print Font List"
        FONT_ROW_SHOW = 3,    // a font of a show list
        FONT_ROW_DELETE = 4,  // a file of a delete list
    };
    // The font store, a folder path ending in "\".
    static constexpr const wchar_t* FONT_FOLDER = L"\\SD\\Store\\Fonts\\";

    CMenuNodeFonts(FONT_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                   UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeFonts() override;

    // Show and delete lists: the rows built anew. Print: the face names posted (code
    // 0xB), nothing when there are none. A delete row: its path posted (code 0x12).
    // Always true.
    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    FONT_MENU_TYPE getMenuNodeType() const { return m_nType; }
    // The full file name is folder followed by name.
    void setFullFileName(const CString& folder, const CString& name);
    CString getFullFileName() const { return m_strFullFileName; }

    // One row per installed face under parent, the first at rect; their number.
    int AddFontFilesNodes(CMenuNode* parent, const RECT& rect, int rowHeight);
    // One row per "*.ttf" file of the store under parent; their number.
    int AddFontFilesNodesStore(CMenuNode* parent, const RECT& rect, int rowHeight);
    // The rows of this node's kind under parent, as wide as this node's row.
    int makeFontFileList(CMenuNode* parent);
    // Rebuilds this list node's rows (also after a deletion); with none, the main
    // window shows "No font files found.".
    void ResetFontFileList();

protected:
    CString m_strFolder;
    CString m_strFileName;
    CString m_strFullFileName;
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    FONT_MENU_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;

private:
    int AddRows(CMenuNode* parent, const CArray<CString, CString>& names, FONT_MENU_TYPE rowType, const RECT& rect,
                int rowHeight);
};
