// CMenuNodeInfo: a plain container row with no action of its own; the
// diagnostics' Info row (CMenuNodeDiagnosticsInfo) builds on it.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeInfo : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeInfo)

public:
    CMenuNodeInfo(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                  const LOGFONTW& font);
    ~CMenuNodeInfo() override;

    bool execute() override { return true; }
    UINT getTovraMainWndMenuingMsgID() const { return 0; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    CString m_strUnused1;
    CString m_strUnused2;
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    LOGFONTW m_Font;
};
