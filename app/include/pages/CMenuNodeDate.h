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
    // The Date and Time rows show the clock of the moment; an hour row in
    // 12-hour mode its caption in 12-hour form.
    void OnPaint() override;
    // The 12-hour form of a 24-hour number text: "00 AM" to "11 AM", then
    // "12 PM" to "11 PM".
    static CString format12Hr(CString hour);
    // The settings model again from the main window.
    void Init();
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    void setDateMenuNodeType(TovraPrinterProperties::EMenuNodeDateType type) { m_nType = type; }
    TovraPrinterProperties::EMenuNodeDateType getDateMenuNodeType() const { return m_nType; }

protected:
    // The row of owner's list that shows type; null without one.
    static CMenuNode* RowOfType(CMenuNode* owner, TovraPrinterProperties::EMenuNodeDateType type);
    // row's value text from the clock, when there is the row.
    void RefreshRow(CMenuNode* row, TovraPrinterProperties::EMenuNodeDateType type);

    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    int m_nReserved = 0;
    TovraPrinterProperties::EMenuNodeDateType m_nType;
    UINT m_nMenuingMsg = 0;
};
