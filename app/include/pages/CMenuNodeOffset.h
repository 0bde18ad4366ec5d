// CMenuNodeOffset: the "Horizontal" and "Vertical" offset items and their value rows.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodeOffset : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeOffset)

public:
    enum EMenuNodeOffsetType : std::int32_t {
        OFFSET_HORIZONTAL_ITEM = 1,
        OFFSET_VERTICAL_ITEM = 2,
        OFFSET_HORIZONTAL_ROW = 3,
        OFFSET_VERTICAL_ROW = 4,
    };

    CMenuNodeOffset(EMenuNodeOffsetType type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                    CString value, const LOGFONTW& font);
    CMenuNodeOffset(EMenuNodeOffsetType type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                    UINT menuingMsg, const LOGFONTW& font);
    ~CMenuNodeOffset() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }
    EMenuNodeOffsetType getMenuNodeType() const { return m_nType; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    UINT m_nMenuingMsg = 0;
    EMenuNodeOffsetType m_nType;
    LOGFONTW m_Font;
};
