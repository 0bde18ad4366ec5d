// CMenuNodeContrast: the "Contrast" row: Return runs the contrast dialog.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeContrast : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeContrast)

public:
    CMenuNodeContrast(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value, UINT menuingMsg,
                      const LOGFONTW& font);
    ~CMenuNodeContrast() override;

    bool execute() override;
    // The contrast dialog; a confirmed level is saved and shown.
    void ShowContrastMenuDialog();
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    int m_nReserved = 0;
    UINT m_nMenuingMsg = 0;
};
