/*
 * A progress-bar dialog of ENERGY_RANGE_MAX print-energy levels, each standing for one density
 * from a rising table. A density that exactly equals a table entry opens at that entry's level,
 * and any other density opens at level 6. A level change sets the printer's density through
 * TovraSupport and moves the bar only if that succeeds. m_dDensity always holds a table value.
 */
#include "CTovraEnergyDlg.h"

#include "TovraControlsResources.h"
#include "TovraSupport.h"

IMPLEMENT_DYNAMIC(CTovraEnergyDlg, CTovraProgressDlg)

BEGIN_MESSAGE_MAP(CTovraEnergyDlg, CTovraProgressDlg)
    ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

namespace {

// Level i + 1 stands for kDensities[i]: 1.00 is level 5 and 1.15 is level 10.
constexpr double kDensities[CTovraEnergyDlg::ENERGY_RANGE_MAX] = {0.85, 0.90, 0.95, 0.97, 1.00,
                                                                  1.03, 1.05, 1.07, 1.10, 1.15};
// Where a density outside the table opens.
constexpr int kLevelOfOtherDensities = 6;
constexpr UINT kTitle = 1521; // "Print Energy"

} // namespace

CTovraEnergyDlg::CTovraEnergyDlg(CWnd* parent, double density)
    : CTovraProgressDlg(parent, IDB_ENERGY, ENERGY_RANGE_MAX)
{
    LoadEnergyValueArray();
    const double limited = TovraSupport::CheckEnergyLevelValue(density);
    int level = kLevelOfOtherDensities;
    // An exact double comparison: a checked 1.05 opens at level 7, while 1.06 matches nothing and
    // opens at level 6.
    for (const EnergyLevel& entry : m_EnergyTable) {
        if (entry.density == limited) {
            level = entry.level;
        }
    }
    setProgressLevel(level);
    // A density outside the table is replaced here: 1.06 opens with m_dDensity 1.03.
    m_dDensity = FindEnergyLevel(level);
    setMenuText(TovraSupport::getLoadStringResource(kTitle));
}

void CTovraEnergyDlg::LoadEnergyValueArray()
{
    for (int i = 0; i < ENERGY_RANGE_MAX; ++i) {
        m_EnergyTable[i] = {kDensities[i], i + 1};
    }
}

double CTovraEnergyDlg::FindEnergyLevel(int level) const
{
    const int limited = CheckProgressValue(level);
    for (const EnergyLevel& entry : m_EnergyTable) {
        if (entry.level == limited) {
            return entry.density;
        }
    }
    // Reached only if no entry has the limited level.
    return TovraSupport::getMinEnergyLevel();
}

void CTovraEnergyDlg::ChangeProgressDlg(int level)
{
    const int wanted = CheckProgressValue(level);
    const double density = FindEnergyLevel(wanted);
    // The ends of the range hold here.
    if (density == m_dDensity) {
        return;
    }
    // If the printer refuses the density, the bar and m_dDensity stay where they were.
    if (setDlgEnergyLevel(density)) {
        setProgressLevel(wanted);
    }
}

bool CTovraEnergyDlg::setDlgEnergyLevel(double density)
{
    const double limited = TovraSupport::CheckEnergyLevelValue(density);
    // False when the value is unchanged or the setter fails; m_dDensity changes only on success.
    if (limited == m_dDensity || !TovraSupport::SetEnergyDensity(limited)) {
        return false;
    }
    m_dDensity = limited;
    return true;
}
