// CMenuNodeErrors: "Last Errors": Return shows the last entries of the printer's error log.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeErrors : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeErrors)

public:
    CMenuNodeErrors(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                    const LOGFONTW& font);
    ~CMenuNodeErrors() override;

    bool execute() override;
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    LOGFONTW m_Font;
};
