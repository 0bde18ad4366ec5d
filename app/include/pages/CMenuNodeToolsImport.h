// CMenuNodeToolsImport: the import page: the drives and their font or graphic files, a
// file imported into the store on Return.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeToolsImport : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeToolsImport)

public:
    enum EMenuNodeToolsImportType : std::int32_t {
        IMPORT_FONTS_ROOT = 1,    // "Import Fonts"
        IMPORT_GRAPHICS_ROOT = 2, // "Import Graphics"
        IMPORT_FONTS_DRIVE = 3,
        IMPORT_GRAPHICS_DRIVE = 4,
        IMPORT_FONT_FILE = 5,
        IMPORT_GRAPHIC_FILE = 6,
    };

    CMenuNodeToolsImport(EMenuNodeToolsImportType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                         CString caption, UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeToolsImport() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    EMenuNodeToolsImportType getMenuNodeType() const { return m_nType; }
    void setFullFileName(const CString& folder, const CString& name);
    CString getFullFileName() const { return m_strFullFileName; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    CString m_strFolder;
    CString m_strFileName;
    CString m_strFullFileName;
    EMenuNodeToolsImportType m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;
};
