// CMenuNodeDefaults: "Restore Defaults": Return puts contrast, units, language, standby
// interval and connection back to their defaults.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeDefaults : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeDefaults)

public:
    CMenuNodeDefaults(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value, UINT menuingMsg,
                      const LOGFONTW& font);
    ~CMenuNodeDefaults() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    int m_nReserved = 0;
    UINT m_nMenuingMsg = 0;
};
