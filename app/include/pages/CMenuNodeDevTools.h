// CMenuNodeDevTools: the developer tools. "Copy Logs" copies the KVN error
// log to the USB drive; "Error Msg Dlg" lists every printer message the
// panel knows, and a row of that list shows its message as the printer
// would have reported it.
#pragma once

#include "CMenuNode.h"
#include "CTovraErrMsgHandler.h"
#include "TovraPrinterProperties.h"

class CMenuNodeDevTools : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeDevTools)

public:
    enum DEV_MENU_TYPE : std::int32_t {
        DEV_COPY_LOGS = 0,     // Return copies the log
        DEV_ERROR_MSG_LIST = 1, // the message browser: its rows made on the first Return
        DEV_ERROR_MSG = 2,     // a row of the browser
    };

    CMenuNodeDevTools(DEV_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                      UINT menuingMsg, const LOGFONTW& font);
    // The message elements stay the handler's.
    ~CMenuNodeDevTools() override;

    bool execute() override;
    // Copies the KVN error log into "newlog" on the first USB drive,
    // replacing an earlier copy; shows nothing. False when nothing was
    // copied (no drive, no log).
    bool CopyLogs();
    // Runs the drive's own copy program to its end; false when it did not
    // start.
    bool CopyLogsProc();
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    // One row for each of the printer-message handler's elements under
    // parent, row i at rect moved down by i rows; parent.
    CMenuNode* AddErrorDlgSubNodes(CMenuNode* parent, const RECT& rect, int rowHeight);
    void makeErrorDlgList();
    // The row's message shown by the main window.
    void showErrorDlg();

    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    DEV_MENU_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
    LOGFONTW m_Font;
    CTovraErrMsgHandler::ElementList m_ErrMsgElements{10};
};
