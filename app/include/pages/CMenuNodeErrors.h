// CMenuNodeErrors: "Last Errors": Return shows the first entries of the
// printer's error log with a printer error code, in one message dialog.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeErrors : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeErrors)

public:
    CMenuNodeErrors(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                    const LOGFONTW& font);
    ~CMenuNodeErrors() override;

    bool execute() override;
    // Reads the log anew and shows its dialog; a pop-up when there is no log
    // to read.
    void OpenFile();
    static bool validateErrorType(int code);
    // The number the text begins with ("%lf"); NaN when it begins with none.
    static double StringToDouble(CString text);
    UINT getTovraMainWndMenuingMsgID() const { return 0; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    LOGFONTW m_Font;
};
