// CMenuNodeToolsImport: the import page: "Import Fonts" and "Import Graphics"
// list the USB drives and, under each, its font or graphic files afresh on
// every Return; Return on a file asks the main window to import it into the
// store.
#pragma once

#include "CMenuNode.h"
#include "MenuPageFiles.h"
#include "TovraPrinterProperties.h"

#include <span>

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
    // A drive found while the drive rows are built.
    using VolumeNames = menu_pages::USBVolume;

    CMenuNodeToolsImport(EMenuNodeToolsImportType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                         CString caption, UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeToolsImport() override;

    // Return: a root lists the drives afresh (no drive asks for "Insert USB
    // flash drive."), a drive row without files asks for its printer
    // message, a file row sends its path to be imported. False only for a
    // node of no known type.
    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    EMenuNodeToolsImportType getMenuNodeType() const { return m_nType; }
    void setFullFileName(const CString& folder, const CString& name);
    CString getFullFileName() const { return m_strFullFileName; }

    // The drive rows under this root again, each with its file rows.
    void ResetUSBMenu();
    // One drive row per drive found, each filled with its files; the number
    // of drives, or -1 without any.
    int AddUSBVolumeSubNodes(CMenuNode* parent, const RECT& rect, int rowHeight);
    // Fills a drive row with the font files ("Import Fonts") or the graphic
    // files of its folder.
    int makeFileList(CMenuNode* driveNode, CString folder);
    // One row per file of folder (files only, no links), sorted by name in
    // collation order; the number of files, or -1 when the folder is
    // missing.
    int AddUSBFilesSubNodesFonts(CMenuNode* parent, CString folder, const RECT& rect, int rowHeight);
    int AddUSBFilesSubNodesGraphics(CMenuNode* parent, CString folder, const RECT& rect, int rowHeight);

protected:
    bool ListsFonts() const { return m_nType == IMPORT_FONTS_ROOT || m_nType == IMPORT_FONTS_DRIVE; }
    // A row of this page in its parent window, with the page's menuing
    // message and font, in a list that revolves.
    CMenuNodeToolsImport* MakeRow(EMenuNodeToolsImportType type, int bitmapId, const CString& caption,
                                  const RECT& rect);
    // The first row's rectangle: the page's width, one row high.
    RECT FirstRowRect() const;
    int AddFileRows(CMenuNode* parent, const CString& folder, std::span<const wchar_t* const> patterns,
                    EMenuNodeToolsImportType type, const RECT& rect, int rowHeight);
    void PostMessageCode(LPARAM code);

    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    CString m_strFolder;
    CString m_strFileName;
    CString m_strFullFileName;
    EMenuNodeToolsImportType m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;
};
