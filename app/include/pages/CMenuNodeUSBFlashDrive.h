// CMenuNodeUSBFlashDrive: the USB flash drive page: the drives, their script files
// (Return prints one), the USB test and the copies of the error logs.
#pragma once

#include "CMenuNode.h"
#include "MenuPageFiles.h"
#include "TovraPrinterProperties.h"

class CMenuNodeUSBFlashDrive : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeUSBFlashDrive)

public:
    enum EMenuNodeUSBFlashDriveType : std::int32_t {
        USB_ROOT = 1,             // "USB Flash Drive" of the top level
        USB_DRIVE = 2,            // one drive
        USB_NONE = 3,             // no role
        USB_FILE = 4,             // one script file
        USB_TEST = 5,             // "USB Test"
        USB_COPY_SCRIPT_LOGS = 6, // "Script Error Log"
        USB_COPY_PRINTER_LOG = 7, // "Printer Error Log"
    };
    // What CopyErrorLogs copies. Of a fixed type, so that any other kind it
    // is given is a value it can refuse, not undefined.
    enum EMenuNodeErrorListType : int { SCRIPT_ERROR_LOGS = 0, PRINTER_ERROR_LOG = 1 };

    // A drive found while the drive rows are built.
    using VolumeNames = menu_pages::USBVolume;
    // The drive rows' icon: a USB stick.
    static constexpr int IDB_USB_DRIVE = menu_pages::IDB_USB_DRIVE;

    CMenuNodeUSBFlashDrive(EMenuNodeUSBFlashDriveType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                           CString caption, UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeUSBFlashDrive() override;

    // Return: the root lists the drives afresh, a drive row without files and
    // a root without drives ask for their printer message, a file row sends
    // its path to be printed, the USB test runs, the log rows copy. False
    // only for a node of no known type.
    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    EMenuNodeUSBFlashDriveType getMenuNodeType() const { return m_nType; }
    void setFullFileName(const CString& folder, const CString& name);
    CString getFullFileName() const { return m_strFullFileName; }

    // The drive rows under this node again, each with its file rows.
    void ResetUSBMenu();
    // One drive row per drive found, each filled with its file rows; the
    // number of drives, or -1 without any.
    int AddUSBVolumeSubNodes(CMenuNode* parent, const RECT& rect, int rowHeight);
    // One file row per script file of folder (files only, no links), sorted
    // by name in collation order; the number of files.
    int AddUSBFilesSubNodes(CMenuNode* parent, CString folder, const RECT& rect, int rowHeight);
    // Copies the logs of the kind into the drive's log folder, each result in
    // a pop-up; true when the kind's last copy succeeded.
    bool CopyErrorLogs(EMenuNodeErrorListType kind);

protected:
    // Drives arriving or leaving change nothing until the root's next Return.
    afx_msg BOOL OnDeviceChange(UINT event, DWORD_PTR data);
    DECLARE_MESSAGE_MAP()

    // The USB port test in its dialog, with the dialog's key hints and the
    // standby timer stopped while it runs.
    void RunUSBTest();
    // A row of this page in its parent window, with the page's menuing
    // message and font, in a list that revolves.
    CMenuNodeUSBFlashDrive* MakeRow(EMenuNodeUSBFlashDriveType type, int bitmapId, const CString& caption,
                                    const RECT& rect);
    // The first row's rectangle: the page's width, one row high.
    RECT FirstRowRect() const;
    // One log into the drive's log folder, its result in a pop-up; true when
    // it was copied.
    bool CopyLog(const CString& source, const CString& name, UINT successText);
    void ShowPopup(UINT textId);

    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    CString m_strFolder;
    CString m_strFileName;
    CString m_strFullFileName;
    EMenuNodeUSBFlashDriveType m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;
};
