// CMenuNodeCutSetting: a choice row of "Tear/Cut" (label, job, never).
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

// One choice row of "Tear/Cut"; the settings model keeps the choice as CUT_BETWEEN_LABELS (0),
// CUT_AT_END_OF_JOB (1) or CUT_NEVER (2).
class CMenuNodeCutSetting : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeCutSetting)

public:
    CMenuNodeCutSetting(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                        const LOGFONTW& font);
    ~CMenuNodeCutSetting() override;

    bool execute() override;
    UINT getTovraMainWndMenuingMsgID() const { return m_nMenuingMsg; }
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    // The main window's menuing message, given back by getTovraMainWndMenuingMsgID; its wParam
    // codes are those of MenuingCodes.h.
    UINT m_nMenuingMsg = 0;
};
