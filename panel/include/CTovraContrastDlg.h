// CTovraContrastDlg: the LCD contrast dialog, twenty values from 33 to 63,
// each step applied to the display at once. A contrast between two table
// values opens at the nearer one (the lower on a tie). The display keeps the
// last step however the dialog ends.
#pragma once

#include "CTovraProgressDlg.h"

class CTovraContrastDlg : public CTovraProgressDlg {
    DECLARE_DYNAMIC(CTovraContrastDlg)

public:
    static constexpr int CONTRAST_RANGE_MAX = 20;

    struct ContrastLevel {
        int value;
        int level;
    };

    // The given contrast is limited to 33-63 first.
    CTovraContrastDlg(CWnd* parent, int contrast);

    int getCurrContrastLevelIndex() const { return getProgressLevel(); }
    int getCurrContrastLevel() const { return m_nContrast; }
    // The contrast of a level limited to 1-20.
    int FindContrastLevel(int level) const;
    // Moves to the level when the display takes its contrast.
    void ChangeProgressDlg(int level) override;
    // Applies a new contrast; false when it is the current one or the display
    // refuses it.
    bool setDlgContrastLevel(int contrast);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void LoadContrastValueArray();
    int NearestLevel(int contrast) const;

    int m_nContrast = 0;
    ContrastLevel m_ContrastTable[CONTRAST_RANGE_MAX] = {};
};
