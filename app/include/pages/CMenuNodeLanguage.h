// CMenuNodeLanguage: a row of the language list: Return switches the panel to its language.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeLanguage : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeLanguage)

public:
    CMenuNodeLanguage(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                      const LOGFONTW& font);
    ~CMenuNodeLanguage() override;

    bool execute() override;
    bool updatetext() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    UINT m_nMenuingMsg = 0;
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
};
