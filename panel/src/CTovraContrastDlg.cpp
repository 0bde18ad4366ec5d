/*
 * A progress-bar dialog of CONTRAST_RANGE_MAX levels, each standing for one display contrast value
 * from a rising table. The contrast it opens with is snapped to the level with the nearest value.
 * A level change sets the printer's contrast through TovraSupport and moves the bar only if that
 * succeeds. m_nContrast always holds a table value, never the raw value passed in.
 */
#include "CTovraContrastDlg.h"

#include "TovraControlsResources.h"
#include "TovraSupport.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CTovraContrastDlg, CTovraProgressDlg)

BEGIN_MESSAGE_MAP(CTovraContrastDlg, CTovraProgressDlg)
    ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

namespace {

// Level i + 1 stands for kContrasts[i]: level 1 is 33 and level 20 is 63.
constexpr int kContrasts[CTovraContrastDlg::CONTRAST_RANGE_MAX] = {33, 35, 37, 40, 42, 43, 44, 46, 47, 48,
                                                                   49, 50, 52, 54, 56, 58, 60, 61, 62, 63};
constexpr UINT kTitle = 1523; // "Contrast"

} // namespace

CTovraContrastDlg::CTovraContrastDlg(CWnd* parent, int contrast)
    : CTovraProgressDlg(parent, IDB_CONTRAST, CONTRAST_RANGE_MAX)
{
    LoadContrastValueArray();
    // Example: if the checked value is 41, then 40 and 42 are both 1 away, the first one is kept,
    // and the dialog opens at level 4.
    const int level = NearestLevel(TovraSupport::CheckContrastLevelValue(contrast));
    setProgressLevel(level);
    m_nContrast = FindContrastLevel(level);
    setMenuText(TovraSupport::getLoadStringResource(kTitle));
}

void CTovraContrastDlg::LoadContrastValueArray()
{
    for (int i = 0; i < CONTRAST_RANGE_MAX; ++i) {
        m_ContrastTable[i] = {kContrasts[i], i + 1};
    }
}

// The table is in rising order, so the first of two equally near values is
// the lower.
int CTovraContrastDlg::NearestLevel(int contrast) const
{
    const ContrastLevel* nearest = &m_ContrastTable[0];
    for (const ContrastLevel& entry : m_ContrastTable) {
        if (std::abs(entry.value - contrast) < std::abs(nearest->value - contrast)) {
            nearest = &entry;
        }
    }
    return nearest->level;
}

int CTovraContrastDlg::FindContrastLevel(int level) const
{
    const int limited = CheckProgressValue(level);
    for (const ContrastLevel& entry : m_ContrastTable) {
        if (entry.level == limited) {
            return entry.value;
        }
    }
    // Reached only if no entry has the limited level.
    return TovraSupport::VISIBLE_MIN_CONTRAST_LEVEL;
}

void CTovraContrastDlg::ChangeProgressDlg(int level)
{
    const int wanted = CheckProgressValue(level);
    const int contrast = FindContrastLevel(wanted);
    // The ends of the range hold here.
    if (contrast == m_nContrast) {
        return;
    }
    // If the printer refuses the value, the bar and m_nContrast stay where they were.
    if (setDlgContrastLevel(contrast)) {
        setProgressLevel(wanted);
    }
}

bool CTovraContrastDlg::setDlgContrastLevel(int contrast)
{
    const int limited = TovraSupport::CheckContrastLevelValue(contrast);
    // False when the value is unchanged or the setter fails; m_nContrast changes only on success.
    if (limited == m_nContrast || !TovraSupport::setCurrentContrast(limited)) {
        return false;
    }
    m_nContrast = limited;
    return true;
}
