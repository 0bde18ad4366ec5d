// CMenuNodeEjectAndCut: the "Cut Media" row: Return has the main window feed and cut the media.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeEjectAndCut : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeEjectAndCut)

public:
    CMenuNodeEjectAndCut(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                         const LOGFONTW& font);
    ~CMenuNodeEjectAndCut() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    UINT m_nMenuingMsg = 0;
};
