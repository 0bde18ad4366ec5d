// CMenuNodeDiagnostics: "USB Diagnostics": Return starts the diagnostics program of the USB
// drive and waits for it; TovraII handles nothing until it has ended.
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

    // Starts the program (type 0); true in every case.
    bool execute() override;
    // Starts the diagnostics program of the USB drive and waits until it has
    // ended, between the menuing codes 5 and 6; without a program, a pop-up
    // says so and nothing is posted. True when the program ran.
    bool ShowDiagnosticsProc();
    static bool FindFile(CString path);
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    DIAGNOSTICS_NODE_TYPE m_nType;
    UINT m_nMenuingMsg = 0;
};
