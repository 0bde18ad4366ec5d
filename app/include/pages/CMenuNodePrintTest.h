// CMenuNodePrintTest: "Print Test": Return prints the test pattern through the main window.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodePrintTest : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodePrintTest)

public:
    enum PRINT_MENU_TYPE : std::int32_t {
        PRINT_TEST_PATTERN = 1,
    };

    CMenuNodePrintTest(PRINT_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                       UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodePrintTest() override;

    bool execute() override;
    // Prints the engine's test pattern straight through the printer driver
    // (nothing for a printhead wider than a line buffer), then gives the
    // engine the settings' print speed back. Needs no page; answers false.
    static bool DoPrint();
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    PRINT_MENU_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
};
