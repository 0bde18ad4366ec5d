// CMenuNodeDate: the rows of "Date & Time": the date and time entries, their parts
// and the value rows that set them, and the clock format.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeDate : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeDate)

public:
    CMenuNodeDate(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                  TovraPrinterProperties::EMenuNodeDateType type, CString value, const LOGFONTW& font);
    CMenuNodeDate(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                  TovraPrinterProperties::EMenuNodeDateType type, UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeDate() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    void setDateMenuNodeType(TovraPrinterProperties::EMenuNodeDateType type) { m_nType = type; }
    TovraPrinterProperties::EMenuNodeDateType getDateMenuNodeType() const { return m_nType; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    int m_nReserved = 0;
    TovraPrinterProperties::EMenuNodeDateType m_nType;
    UINT m_nMenuingMsg = 0;
};
