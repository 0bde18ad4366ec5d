// CMenuNodeDiagnosticsInfo: Diagnostics > "Info": Return refreshes the lifetime counters.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeDiagnosticsInfo : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeDiagnosticsInfo)

public:
    CMenuNodeDiagnosticsInfo(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                             const LOGFONTW& font);
    ~CMenuNodeDiagnosticsInfo() override;

    bool execute() override;
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    CString m_strUnused1;
    CString m_strUnused2;
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    LOGFONTW m_Font;
};
