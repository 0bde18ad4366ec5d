// CMenuNodeUSBFlashDrive: the USB flash drive page: the drives, their script files
// (Return prints one), the USB test and the copies of the error logs.
#pragma once

#include "CMenuNode.h"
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

    CMenuNodeUSBFlashDrive(EMenuNodeUSBFlashDriveType type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                           CString caption, UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeUSBFlashDrive() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    EMenuNodeUSBFlashDriveType getMenuNodeType() const { return m_nType; }
    void setFullFileName(const CString& folder, const CString& name);
    CString getFullFileName() const { return m_strFullFileName; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    CString m_strFolder;
    CString m_strFileName;
    CString m_strFullFileName;
    EMenuNodeUSBFlashDriveType m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;
};
