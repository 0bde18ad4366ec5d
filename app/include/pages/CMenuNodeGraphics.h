// CMenuNodeGraphics: the graphics store page: the stored graphics to view or delete, and
// the printed graphics list.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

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

    CMenuNodeGraphics(GRAPHICS_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                      UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeGraphics() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    GRAPHICS_MENU_TYPE getMenuNodeType() const { return m_nType; }
    void setFullFileName(const CString& folder, const CString& name);
    CString getFullFileName() const { return m_strFullFileName; }
    // Rebuilds this list node's rows (also after a deletion).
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
