// CMenuNodeDiagnostics: "USB Diagnostics": Return starts the diagnostics program of the USB
// drive and waits for it.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeDiagnostics : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeDiagnostics)

public:
    enum DIAGNOSTICS_NODE_TYPE : std::int32_t {
        DIAGNOSTICS_PROGRAM = 0, // starts the program
        DIAGNOSTICS_LIST = 1,
    };

    CMenuNodeDiagnostics(DIAGNOSTICS_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                         UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeDiagnostics() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    DIAGNOSTICS_NODE_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
};
