// CMenuNodeDiagnosticsInfo: Diagnostics > "Info": Return reads the print
// engine's lifetime counters again into the Printed and Cuts rows below it.
#pragma once

#include "CMenuNodeInfo.h"

class CMenuNodeDiagnosticsInfo : public CMenuNodeInfo {
    DECLARE_DYNAMIC(CMenuNodeDiagnosticsInfo)

public:
    CMenuNodeDiagnosticsInfo(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                             const LOGFONTW& font);
    ~CMenuNodeDiagnosticsInfo() override;

    bool execute() override;
};
