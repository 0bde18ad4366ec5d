// CMenuNodeUSBUpgrade: "Upgrade from USB": Return has the main window run the upgrade.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

// A menu row derived from CMenuNode that overrides only execute, its Return action. It keeps a
// menuing message id, 0 by default, and a settings-model pointer, null by default; each is read
// through its getter.
class CMenuNodeUSBUpgrade : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeUSBUpgrade)

public:
    CMenuNodeUSBUpgrade(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                        const LOGFONTW& font);
    ~CMenuNodeUSBUpgrade() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    UINT m_nMenuingMsg = 0;
};
