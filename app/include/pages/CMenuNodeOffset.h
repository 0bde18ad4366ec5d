// CMenuNodeOffset: the "Horizontal" and "Vertical" offset items and their
// value rows. Return on an item builds its 21 rows afresh, in the units of
// the moment, opened on the current offset; Return on a row saves its offset
// for the labels that follow.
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
    // The rows of this item's axis into parent, each placed under the one
    // before; parent's default becomes the current offset.
    int AddOffsetSubNodes(CMenuNode* parent, const RECT& firstRow, int rowHeight);
    bool ApplyOffset();
    bool IsVertical() const { return m_nType == OFFSET_VERTICAL_ITEM || m_nType == OFFSET_VERTICAL_ROW; }

    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    UINT m_nMenuingMsg = 0;
    EMenuNodeOffsetType m_nType;
    LOGFONTW m_Font;
};
