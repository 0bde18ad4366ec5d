// CMenuNodePrintSpeed: the "Print Speed" item and its speed rows. Return on
// the item builds the four rows afresh, in the units of the moment; Return on
// a row saves its speed and sends it to the print engine.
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
    // In a row: the speed it last applied.
    DWORD getSpeedIndex() const { return m_nSpeed; }
    void setSpeedIndex(DWORD speed) { m_nSpeed = speed; }

    static constexpr int SPEED_ROW_COUNT = 4;

protected:
    // The four rows into parent, each placed under the one before.
    int AddPrintSpeedSubNodes(CMenuNode* parent, const RECT& firstRow, int rowHeight);
    bool ApplySpeed();

    DWORD m_nSpeed = 0;
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    UINT m_nMenuingMsg = 0;
    EMenuNodePrintSpeedType m_nType;
    LOGFONTW m_Font;
};
