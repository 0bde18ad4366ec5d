// CMenuNodeDiagnostics3: Tools > "Diagnostics", the row that opens the diagnostics list.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

// Close to CMenuNodeDiagnostics2, but with two row types and no saved font.
class CMenuNodeDiagnostics3 : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeDiagnostics3)

public:
    // Two kinds, DIAGNOSTICS_PROGRAM (0) and DIAGNOSTICS_LIST (1); m_nType keeps the one given to
    // the constructor.
    enum DIAGNOSTICS_NODE_TYPE : std::int32_t {
        DIAGNOSTICS_PROGRAM = 0,
        DIAGNOSTICS_LIST = 1,
    };

    CMenuNodeDiagnostics3(DIAGNOSTICS_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                          UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeDiagnostics3() override;

    bool execute() override;
    // Returns m_nMenuingMsg, which is 0 until something sets it.
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    // Starts as nullptr, so callers of the getter can receive null.
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    DIAGNOSTICS_NODE_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
};
