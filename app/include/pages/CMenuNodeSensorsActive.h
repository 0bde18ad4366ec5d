// CMenuNodeSensorsActive: one value row of a sensor list; its keys go to the
// main window.
#pragma once

#include "CMenuNode.h"

class CMenuNodeSensorsActive : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeSensorsActive)

public:
    CMenuNodeSensorsActive(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                           const LOGFONTW& font);
    ~CMenuNodeSensorsActive() override;

    bool execute() override;

protected:
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};
