// CMenuNodeFonts: the font store page: the installed fonts to view, the stored font
// files to delete, and the printed font list.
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

    CMenuNodeFonts(FONT_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                   UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeFonts() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    FONT_MENU_TYPE getMenuNodeType() const { return m_nType; }
    void setFullFileName(const CString& folder, const CString& name);
    CString getFullFileName() const { return m_strFullFileName; }
    // Rebuilds this list node's rows (also after a deletion).
    void ResetFontFileList();

protected:
    CString m_strFolder;
    CString m_strFileName;
    CString m_strFullFileName;
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    FONT_MENU_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;
};
