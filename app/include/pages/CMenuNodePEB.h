// CMenuNodePEB: "Calibrate PEB": the paper-path distances, edited, saved or restored.
#pragma once

#include "CMenuNode.h"
#include "TovraPrinterProperties.h"

class CMenuNodePEB : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodePEB)

public:
    enum PEB_NODE_TYPE : std::int32_t {
        PEB_EDIT_VALUES = 0, // the edit container
        PEB_CUT_TO_LEADING = 1,
        PEB_LEADING_TO_PRINT = 2,
        PEB_PRINT_TO_DIECUT = 3,
        PEB_DIECUT_TO_TAPEOUT = 4,
        PEB_ROCKER_STEPS = 5,
        PEB_PRINT_TO_CENTER = 6,
        PEB_SAVE_ALL = 7,
        PEB_RESTORE_DEFAULTS = 8,
        PEB_RESTORE_DRIVER = 9,
        PEB_RESTORE_MFG = 10,
    };

    CMenuNodePEB(PEB_NODE_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                 const LOGFONTW& font);
    ~CMenuNodePEB() override;

    bool execute() override;
    TovraPrinterProperties* getTovraPrinterProperties() const { return m_pPrinterProperties; }

protected:
    TovraPrinterProperties* m_pPrinterProperties = nullptr;
    PEB_NODE_TYPE m_nType;
    LOGFONTW m_Font;
};
