// CMenuNodeSleepInterval: a row of the standby list: 1 to 5 minutes.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeSleepInterval : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeSleepInterval)

public:
    CMenuNodeSleepInterval(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                           const LOGFONTW& font);
    ~CMenuNodeSleepInterval() override;

    bool execute() override;
    bool updatetext() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    // Stores seconds unless they are stored already, then shows them on the
    // list's item; false when the settings refuse them.
    bool StoreAndShow(int seconds);

    UINT m_nMenuingMsg = 0;
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
};
