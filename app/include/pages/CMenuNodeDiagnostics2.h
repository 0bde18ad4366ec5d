// CMenuNodeDiagnostics2: "Adv. Diagnostics", the row behind the advanced password.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

// Unlike the other Diagnostics rows, it adds a row type and a saved LOGFONTW to the usual settings
// pointer and menuing message.
class CMenuNodeDiagnostics2 : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeDiagnostics2)

public:
    // DIAG_ADVANCED (0) is the only type; the std::int32_t base fixes the enum's size.
    enum DIAG_MENU_TYPE : std::int32_t {
        DIAG_ADVANCED = 0,
    };

    CMenuNodeDiagnostics2(DIAG_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                          UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeDiagnostics2() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    // Can return null, since the member starts as nullptr.
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    DIAG_MENU_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
    // Held by value, so the caller's LOGFONTW need not outlive the node.
    LOGFONTW m_Font;
};
