// CMenuNodeEnergy: the "Print Energy" row: Return runs the print energy dialog.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeEnergy : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeEnergy)

public:
    CMenuNodeEnergy(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value, UINT menuingMsg,
                    const LOGFONTW& font);
    ~CMenuNodeEnergy() override;

    bool execute() override;
    // The print energy dialog; a confirmed level is saved and shown.
    void ShowEnergyDialog();
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    int m_nReserved = 0;
    UINT m_nMenuingMsg = 0;
};
