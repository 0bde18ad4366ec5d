// CMenuNodeSensorsReturn: a value row whose Return stops the standby timer; no list of the
// tree holds it.
#pragma once

#include "CMenuNode.h"

class CMenuNodeSensorsReturn : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeSensorsReturn)

public:
    CMenuNodeSensorsReturn(int type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                           const LOGFONTW& font);
    ~CMenuNodeSensorsReturn() override;

    bool execute() override;

protected:
    int m_nType;
};
