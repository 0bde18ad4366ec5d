// CMenuNodeGraphics: the graphics store page: the stored graphics to view or delete, and
// the printed graphics list. The list nodes build one row per file of "\SD\Store\Graphics\"
// on every Return; printing the list and deleting a file are the main window's work,
// asked for with the menuing message.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

#include "mfc/CArray.h"

class CMenuNodeGraphics : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeGraphics)

public:
    enum GRAPHICS_MENU_TYPE : std::int32_t {
        GRAPHICS_LIST_SHOW = 0,   // "Show Graphics List"
        GRAPHICS_LIST_DELETE = 1, // "Delete Graphics"
        GRAPHICS_LIST_PRINT = 2,  // "Print Graphics List"
        GRAPHICS_ROW_SHOW = 3,    // a file of a show list
        GRAPHICS_ROW_DELETE = 4,  // a file of a delete list
    };
    // The graphics store, a folder path ending in "\".
    static constexpr const wchar_t* GRAPHICS_FOLDER = L"\\SD\\Store\\Graphics\\";

    CMenuNodeGraphics(GRAPHICS_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                      UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeGraphics() override;

    // Show and delete lists: the rows built anew. Print: the names posted (code 0xF),
    // also when there are none. A delete row: its path posted (code 0x13). Always true.
    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    GRAPHICS_MENU_TYPE getMenuNodeType() const { return m_nType; }
    // The full file name is folder followed by name.
    void setFullFileName(const CString& folder, const CString& name);
    CString getFullFileName() const { return m_strFullFileName; }

    // The sorted names of the stored graphics in list (emptied first); their number.
    // Nothing and 0 for a null list.
    int LoadGraphicsFileList(CArray<CString, CString>* list);
    static void SortCStringArray(CArray<CString, CString>* list);
    // One row per stored graphic under parent, the first at rect; the number of files.
    int AddGraphicsFilesNodes(CMenuNode* parent, const RECT& rect, int rowHeight);
    // The rows under parent, as wide as this node's row.
    int makeGraphicsFileList(CMenuNode* parent);
    // Rebuilds this list node's rows (also after a deletion); with no file, the main
    // window shows "No graphic files found.".
    void ResetGraphicsFileList();

protected:
    CString m_strFolder;
    CString m_strFileName;
    CString m_strFullFileName;
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    GRAPHICS_MENU_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;
};
