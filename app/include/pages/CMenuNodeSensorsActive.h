// CMenuNodeSensorsActive: one value row of a sensor list.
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
};
