// CMenuNodeMirror: a choice row of "Mirror Print" ("Off", "On").
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

// It has no row type and no menuing message parameter, so the two "Off" and "On" rows differ only
// in their caption and other constructor arguments.
class CMenuNodeMirror : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeMirror)

public:
    CMenuNodeMirror(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, const LOGFONTW& font);
    ~CMenuNodeMirror() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    // No constructor argument supplies it; it stays 0 unless something sets it.
    UINT m_nMenuingMsg = 0;
};
