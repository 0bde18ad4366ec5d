// CMenuNodeUnits: a row of the units list (inches, millimetres).
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

// One row of the units list. Besides execute, its Return action, it overrides CMenuNode's
// updatetext and updateselected. It keeps a menuing message id, 0 by default, and a settings-model
// pointer, null by default; both are readable through its getters.
class CMenuNodeUnits : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeUnits)

public:
    CMenuNodeUnits(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                   const LOGFONTW& font);
    ~CMenuNodeUnits() override;

    bool execute() override;
    bool updatetext() override;
    bool updateselected() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    UINT m_nMenuingMsg = 0;
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
};
