// CMenuNodePrintDemoConfigLabel: "Print Config. Label": Return has the main window print the
// configuration label (or the demo label).
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

// One class serves both label rows; m_nType tells which label execute asks the main window to
// print.
class CMenuNodePrintDemoConfigLabel : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodePrintDemoConfigLabel)

public:
    // PRINT_DEMO_LABEL is 0 and PRINT_CONFIG_LABEL is 1, stored as std::int32_t.
    enum PRINT_MENU_TYPE : std::int32_t {
        PRINT_DEMO_LABEL = 0,
        PRINT_CONFIG_LABEL = 1,
    };

    CMenuNodePrintDemoConfigLabel(PRINT_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId,
                                  CString caption, UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodePrintDemoConfigLabel() override;

    bool execute() override;
    // Returns m_nMenuingMsg, which starts at 0.
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    // Starts as nullptr, so the getter can return null.
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    PRINT_MENU_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
};
