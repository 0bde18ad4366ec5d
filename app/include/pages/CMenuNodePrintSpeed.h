// CMenuNodePrintSpeed: the "Print Speed" item and its speed rows: Return on a row sends
// its speed to the print engine.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodePrintSpeed : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodePrintSpeed)

public:
    enum EMenuNodePrintSpeedType : std::int32_t {
        PRINT_SPEED_ITEM = 1, // the list owner
        PRINT_SPEED_ROW = 2,  // one speed
    };

    CMenuNodePrintSpeed(EMenuNodePrintSpeedType type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                        CString value, const LOGFONTW& font);
    CMenuNodePrintSpeed(EMenuNodePrintSpeedType type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                        UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodePrintSpeed() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    EMenuNodePrintSpeedType getMenuNodeType() const { return m_nType; }

protected:
    DWORD m_nSpeed = 0;
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    UINT m_nMenuingMsg = 0;
    EMenuNodePrintSpeedType m_nType;
    LOGFONTW m_Font;
};
